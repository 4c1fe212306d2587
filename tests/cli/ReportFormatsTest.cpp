/*
 * Runs the program on pairs of small directory trees and checks what its report modes print, with
 * file names chosen to break careless quoting. A fixture fills a "new" and an "old" tree; most
 * round-trip tests send a report through a Python script that recovers the raw names as NUL-ended
 * fields, which are split into pairs and checked against the names the fixture wrote. The same
 * pairs then predict the -z listing, so the formats are checked against each other as well. Other
 * tests pin exact output, exit codes, moved pairs, terminal escaping and usage errors. Tests that
 * alter the trees or the configuration do so between runs, so the order of their steps matters.
 */
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Python's own parsers read the document back; each prints every name as its bytes,
// "kind NUL bytes NUL", the roots first as kind "root".
constexpr const char* kReadJson = R"(
import base64, json, sys
out = sys.stdout.buffer
def name(o):
    return base64.b64decode(o['path_bytes'], validate=True) if 'path_bytes' in o else o['path'].encode()
with open(sys.argv[1], 'rb') as f:
    doc = json.loads(f.read().decode('utf-8', 'strict'))
assert doc['version'] == 1 and set(doc) == {'version', 'roots', 'patterns', 'entries'}
for root in (doc['roots']['new'], doc['roots']['old']):
    out.write(b'root\0' + name(root) + b'\0')
for entry in doc['entries']:
    if entry['type'] != 'file':
        continue
    out.write(entry['kind'].encode() + b'\0' + name(entry) + b'\0')
)";

// The path_bytes cell is there in every row and left empty when path alone is exact, so the script
// tests for an empty cell where the JSON reader tests for a missing key. No root is written, since
// the table has none.
constexpr const char* kReadCsv = R"(
import base64, csv, sys
out = sys.stdout.buffer
with open(sys.argv[1], newline='', encoding='utf-8', errors='strict') as f:
    rows = list(csv.reader(f, strict=True))
assert rows[0] == ['kind', 'path', 'path_bytes', 'type'], rows[0]
for kind, path, path_bytes, type in rows[1:]:
    if type != 'file':
        continue
    raw = base64.b64decode(path_bytes, validate=True) if path_bytes else path.encode()
    out.write(kind.encode() + b'\0' + raw + b'\0')
)";

// git's unquoting of a --name-status line: C quotes with octal bytes; the letters as
// kinds.
constexpr const char* kReadNameStatus = R"(
import re, sys
out = sys.stdout.buffer
kinds = {b'M': b'changed', b'A': b'added', b'D': b'deleted', b'E': b'unreadable'}
letters = {b'a': 7, b'b': 8, b't': 9, b'n': 10, b'v': 11, b'f': 12, b'r': 13, b'"': 34, b'\\': 92}
def unquote(path):
    if not path.startswith(b'"'):
        return path
    assert path.endswith(b'"'), path
    raw, i, body = bytearray(), 0, path[1:-1]
    while i < len(body):
        if body[i:i+1] != b'\\':
            raw += body[i:i+1]; i += 1
        elif body[i+1:i+2] in letters:
            raw.append(letters[body[i+1:i+2]]); i += 2
        else:
            raw.append(int(body[i+1:i+4], 8)); i += 4
    return bytes(raw)
for line in open(sys.argv[1], 'rb').read().split(b'\n')[:-1]:
    letter, tab, path = line.partition(b'\t')
    assert tab and b'\t' not in path and all(c >= 0x20 and c < 0x7f for c in path), line
    out.write(kinds[letter] + b'\0/' + unquote(path) + b'\0')
)";

using Entries = std::vector<std::pair<std::string, std::string>>; // kind, name

// Walks the scripts' output two NULs at a time. For "added\0/x\0" kindEnd is 5 and nameEnd is 8,
// so the name is the 2 bytes from 6 and pos becomes 9, the size, which ends the loop. Both fields
// of a pair must end in NUL: the loop moves on from the position of the second one.
Entries Split(const std::string& fields) {
    Entries entries;
    for (size_t pos = 0; pos < fields.size();) {
        const size_t kindEnd = fields.find('\0', pos);
        const size_t nameEnd = fields.find('\0', kindEnd + 1);
        entries.emplace_back(fields.substr(pos, kindEnd - pos),
                             fields.substr(kindEnd + 1, nameEnd - kindEnd - 1));
        pos = nameEnd + 1;
    }
    return entries;
}

// Googletest builds a new fixture for each test, so a test may add links, remove files or write a
// configuration without touching what another one sees.
class ReportFormatsTest : public testing::Test {
protected:
    // Each name in m_added starts with "/", so "new" + name is already a path below the temporary
    // directory. Nothing else here creates new, old or sub, so makeFile has to supply the
    // directories.
    ReportFormatsTest() {
        for (const std::string& name : m_added) {
            makeFile(m_dir / ("new" + name), "a");
        }
        // Equal on both sides, so it must not be listed; the entry count in ExpectNames would show
        // it.
        makeFile(m_dir / "new/same", "s");
        makeFile(m_dir / "old/same", "s");
        // Both contents are one byte long, so the sizes cannot tell them apart. The comma makes
        // CSV quote a name that the other formats leave plain.
        makeFile(m_dir / "new/com,ma", "1");
        makeFile(m_dir / "old/com,ma", "2");
        // A lone 0xe9 byte is not valid UTF-8, so the deleted group needs the raw-bytes form too.
        makeFile(m_dir / "old/gone\xe9", "g");
        // There in both trees, but a read fails: unreadable, the last group.
        for (const char* side : {"new", "old"}) {
            ::symlink("/proc/self/mem", (m_dir / (std::string(side) + "/mem\n")).c_str());
        }
    }

    // The new tree goes before the old one: a file only in the first is "added", only in the
    // second "deleted". Swapping the two would turn every expectation round.
    ProgramRun Report(std::vector<std::string> options) {
        options.insert(options.begin(), "--report");
        options.push_back(m_dir / "new");
        options.push_back(m_dir / "old");
        return RunProgram({options, m_dir / "config"});
    }

    // The document that the options print, read back by the script.
    Entries ReadBack(const std::vector<std::string>& options, const char* script) {
        ProgramRun report = Report(options);
        EXPECT_EQ(report.exitCode, 2) << "an unreadable entry is trouble: " << report.err;
        // Written beside new and old, not inside them, so that later runs over the trees do not
        // list it.
        makeFile(m_dir / "report", report.out);
        // With -c the path after the script is its sys.argv[1]. A failed assert in the script ends
        // Python with a nonzero status, which the next check reports together with the document.
        ProgramRun read =
            RunProgram({.args = {"-c", script, m_dir / "report"}, .program = "/usr/bin/python3"});
        EXPECT_EQ(read.exitCode, 0) << read.err << report.out;
        return Split(read.out);
    }

    // Every name of the tree as the run must list it; the order within a group is the
    // file system's, so each group is compared sorted.
    void ExpectNames(Entries entries) {
        // Only the added group has more than one entry, so it alone needs sorting; the others are
        // checked by their place.
        std::vector<std::string> added;
        for (const auto& [kind, name] : entries) {
            if (kind == "added") {
                added.push_back(name);
            }
        }
        std::vector<std::string> wanted = m_added;
        std::sort(added.begin(), added.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(added, wanted);
        // One changed, eleven added, one deleted and one unreadable make 14. This is an ASSERT
        // because the lines below index from both ends; it leaves this function only, not the
        // calling test.
        ASSERT_EQ(entries.size(), m_added.size() + 3);
        EXPECT_EQ(entries.front(), (std::pair<std::string, std::string>("changed", "/com,ma")));
        EXPECT_EQ(entries[entries.size() - 2],
                  (std::pair<std::string, std::string>("deleted", "/gone\xe9")));
        EXPECT_EQ(entries.back(), (std::pair<std::string, std::string>("unreadable", "/mem\n")));
        // In the text report's order: the same as the letters and paths of -z, which
        // have no leading "/".
        const std::map<std::string, std::string> letters = {
            {"changed", "M"}, {"added", "A"}, {"deleted", "D"}, {"unreadable", "E"}};
        // Built from the unsorted entries, so a second run over the unchanged trees must list them
        // in the same order. The first pair gives "M\0com,ma\0". The NULs are added as characters,
        // since a "\0" literal would append nothing.
        std::string nulList;
        for (const auto& [kind, name] : entries) {
            nulList += letters.at(kind) + '\0' + name.substr(1) + '\0';
        }
        EXPECT_EQ(Report({"-z"}).out, nulList);
    }

    TempDir m_dir;
    // Names for the new tree only, so each is "added". Among them are line breaks, quotes, a
    // trailing backslash, invalid UTF-8 and a real U+FFFD, which must not be taken for a replaced
    // byte. The C1 name is split into two literals because "\x9b1" would be read as one longer hex
    // escape. A name added here is counted by ExpectNames without further change.
    const std::vector<std::string> m_added = {"/line\nfeed",
                                              "/quo\"te",
                                              "/back\\slash",
                                              "/\xff\xfe bytes",
                                              "/tab\tand\x1b[2Jesc",
                                              "/sub/\xc3\xbcn\xc3\xaf",
                                              "/c1\xc2\x9b"
                                              "1m",
                                              "/cr\r",
                                              "/U+FFFD \xef\xbf\xbd itself",
                                              "/-leading dash",
                                              "/sp ace\\"};
};

TEST_F(ReportFormatsTest, JsonRoundTripsEveryName) {
    Entries entries = ReadBack({"--format=json"}, kReadJson);
    // Guards the two indexes and the begin() + 2 below; the roots are dropped there because
    // ExpectNames wants the changed entry first.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>("root", m_dir / "new")));
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>("root", m_dir / "old")));
    ExpectNames(Entries(entries.begin() + 2, entries.end()));
    // Uses the two-word spelling of the option, where the run above used "=". In the expected text
    // path_bytes is base64 of the whole name with its "/": the bytes 2f ff fe become "L//+".
    const std::string json = Report({"--format", "json"}).out;
    // A name that is not UTF-8 shows U+FFFD for each bad byte beside its bytes.
    EXPECT_NE(
        json.find(
            "\"path\": \"/\xef\xbf\xbd\xef\xbf\xbd bytes\", \"path_bytes\": \"L//+IGJ5dGVz\""),
        std::string::npos)
        << json;
    EXPECT_EQ(json.find("\x1b"), std::string::npos) << "controls are escaped";
    // This name is valid UTF-8, so it gets no replacement character; the round trip above has
    // shown that it still reads back whole.
    EXPECT_EQ(json.find("\xc2\x9b"), std::string::npos) << "C1 controls too";
}

TEST_F(ReportFormatsTest, NameStatusRoundTripsEveryNameAsGitQuotesIt) {
    ExpectNames(ReadBack({"--name-status"}, kReadNameStatus));
    const std::string lines = Report({"--name-status"}).out;
    // Bytes above ASCII are written as three octal digits within quotes: 0xff is 3*64 + 7*8 + 7,
    // so \377. A space, a leading dash or a comma alone brings no quotes, as the next two lines
    // show.
    EXPECT_NE(lines.find("A\t\"\\377\\376 bytes\"\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("A\t-leading dash\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("M\tcom,ma\n"), std::string::npos) << lines;
}

// Each side's size and time where the file is, the reason of an unreadable one, the
// pattern list that applied; and the entries beside the groups with their types.
TEST_F(ReportFormatsTest, JsonTellsSizesTimesReasonsPatternsAndOddEntries) {
    // Access time, then modification time. The seconds leave 32703 after whole days, which is
    // 09:05:03 in the expected UTC text, and the nanoseconds must appear with all nine digits.
    const timespec times[2] = {{1798189503, 123456789}, {1798189503, 123456789}};
    // Must come after the constructor has written the file, as writing sets a new modification
    // time.
    ASSERT_EQ(::utimensat(AT_FDCWD, (m_dir / "new/com,ma").c_str(), times, 0), 0);
    ::symlink("nowhere", (m_dir / "old/dangling").c_str());
    makeDir(m_dir / "new/empty");
    // The same on both sides is no difference; links that lead elsewhere are.
    for (const char* side : {"new", "old"}) {
        ::mkfifo((m_dir / (std::string(side) + "/fifo")).c_str(), 0600);
        ::symlink(side, (m_dir / (std::string(side) + "/moved")).c_str());
    }
    const std::string json = Report({"--format=json", "--exclude=*.o"}).out;
    EXPECT_NE(json.find("{\"kind\": \"changed\", \"type\": \"file\", \"path\": \"/com,ma\", "
                        "\"new\": {\"size\": 1, \"mtime\": \"2026-12-25T09:05:03.123456789Z\"}, "
                        "\"old\": {\"size\": 1, \"mtime\": "),
              std::string::npos)
        << json;
    // The file under /proc has size 0 and can be examined, yet reading it at offset 0 fails with
    // EIO. So the entry carries both a size and a reason.
    EXPECT_NE(json.find("\"path\": \"/mem\\n\", \"new\": {\"size\": 0, "), std::string::npos);
    EXPECT_NE(json.find("\"reason\": {\"errno\": \"EIO\", \"text\": \"Input/output error\"}}"),
              std::string::npos)
        << json;
    // The exclusion is shown as a negated pattern after a "*" that takes everything.
    EXPECT_NE(json.find("\n\"patterns\": [\"*\", \"!*.o\"],\n"), std::string::npos) << json;
    // The size of a link is the length of its target: "nowhere" has 7 characters.
    EXPECT_NE(json.find("{\"kind\": \"deleted\", \"type\": \"dangling-link\", \"path\": "
                        "\"/dangling\", \"old\": {\"size\": 7, "),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"kind\": \"added\", \"type\": \"directory\", \"path\": \"/empty\""),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("/fifo"), std::string::npos) << json;
    // Within the new tree the link's target "new" means new/new, which does not exist, and
    // likewise for old, so both dangle. Their targets differ, which makes the entry "changed".
    EXPECT_NE(json.find("{\"kind\": \"changed\", \"type\": \"dangling-link\", \"path\": \"/moved\""),
              std::string::npos)
        << json;
    const std::string csv = Report({"--format=csv"}).out;
    // One search string for two rows, so they must be neighbours in this order. The empty third
    // cell is path_bytes, not needed for plain names.
    EXPECT_NE(csv.find("deleted,/dangling,,dangling-link\r\nadded,/empty,,directory\r\n"),
              std::string::npos)
        << csv;
}

// The table has the entries alone: the roots are the command line's.
TEST_F(ReportFormatsTest, CsvRoundTripsEveryName) {
    ExpectNames(ReadBack({"--format=csv"}, kReadCsv));
    const std::string csv = Report({"--format=csv"}).out;
    // Searching backwards from position 0 can match only at the start, so this pins the header and
    // the first row.
    EXPECT_EQ(csv.rfind("kind,path,path_bytes,type\r\nchanged,\"/com,ma\",,file\r\n", 0), 0u)
        << csv;
    EXPECT_NE(csv.find("added,\"/quo\"\"te\",,file\r\n"), std::string::npos) << csv;
}

// A moved pair's two names, hostile ones too, in every form of --report -M.
TEST(MovedFormatsTest, EveryFormGivesBothNames) {
    // Uses its own trees without the unreadable links, so every run here ends with 1, differences
    // only, and the groups hold nothing but the two moved pairs.
    TempDir dir;
    const std::string from = "/old\nname\xff";
    const std::string to = "/sub/new\tname\xfe";
    makeFile(dir / ("old" + from), "same bytes\n");
    makeFile(dir / ("new" + to), "same bytes\n");
    // Nine of the ten lines stay the same, which every form below gives as 90; the pair above has
    // identical contents and gives 100.
    makeFile(dir / "old/e.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
    makeFile(dir / "new/f.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\nten\n");
    const auto report = [&](std::vector<std::string> options) {
        options.insert(options.begin(), "--report");
        options.push_back(dir / "new");
        options.push_back(dir / "old");
        const ProgramRun run = RunProgram({options, dir / "config"});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        return run.out;
    };
    // One run finds where the groups begin and a second, identical one is cut there, leaving out
    // the heading. A moved file must not also count as added or deleted, so those groups are
    // empty. The newline and tab are escaped, while the bytes 0xff and 0xfe pass through.
    EXPECT_EQ(report({"-M"}).substr(report({"-M"}).find("\n\n[変更]")),
              "\n\n[変更]\n\n\n[移動]\n\n/e.txt → /f.txt (90%)\n"
              "\"/old\\nname\xff\" → \"/sub/new\\tname\xfe\"\n"
              "\n[追加]\n\n\n[削除]\n\n");
    // Builds a std::string with a NUL after each name; a plain literal would end at its first NUL
    // in the comparison.
    const auto fields = [](const std::vector<std::string>& names) {
        std::string joined;
        for (const std::string& name : names) {
            joined += name + '\0';
        }
        return joined;
    };
    // As git diff --name-status -M writes them.
    EXPECT_EQ(report({"-M", "-z"}),
              fields({"R090", "e.txt", "f.txt", "R100", from.substr(1), to.substr(1)}));
    // The tab inside the second name is escaped, so raw tabs only separate fields.
    EXPECT_EQ(report({"-M", "--name-status"}),
              "R090\te.txt\tf.txt\nR100\t\"old\\nname\\377\"\t\"sub/new\\tname\\376\"\n");
    makeFile(dir / "json", report({"-M", "--format=json"}));
    makeFile(dir / "csv", report({"-M", "--format=csv"}));
    // Reads both documents with one name(): get() covers a key missing from JSON as well as an
    // empty CSV cell. str() makes JSON's number and CSV's text print alike.
    const char* readBoth = R"(
import base64, csv, json, sys
def name(o, field):
    key = field + '_bytes'
    return base64.b64decode(o[key]) if o.get(key) else o[field].encode()
with open(sys.argv[1], 'rb') as f:
    entries = json.loads(f.read().decode())['entries']
with open(sys.argv[2], newline='', encoding='utf-8') as f:
    rows = list(csv.DictReader(f))
for e in (e for e in entries + rows if e['kind'] == 'moved'):
    sys.stdout.buffer.write(b'%s %s\0%s\0%s\0' % (e['kind'].encode(), str(e['similarity']).encode(),
                            name(e, 'from'), name(e, 'path')))
)";
    const ProgramRun read = RunProgram(
        {.args = {"-c", readBoth, dir / "json", dir / "csv"}, .program = "/usr/bin/python3"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const std::string pair = fields({"moved 90", "/e.txt", "/f.txt", "moved 100", from, to});
    // The script lists the JSON entries before the CSV rows, so the same two pairs must come out
    // twice.
    EXPECT_EQ(read.out, pair + pair);
}

// A script that wants the status alone, and the text report unchanged beside the others.
TEST_F(ReportFormatsTest, BriefPrintsNothingAndEveryFormatExitsAlike) {
    const ProgramRun troubled = Report({"-q"});
    EXPECT_EQ(troubled.exitCode, 2);
    EXPECT_EQ(troubled.out, "");
    // Standard error is no terminal here, so the newline in the name arrives as it is.
    EXPECT_NE(troubled.err.find("/mem\n: "), std::string::npos) << "trouble is still told";
    // Without these links only ordinary differences remain, and the status goes from 2 to 1.
    for (const char* side : {"new", "old"}) {
        std::remove((m_dir / (std::string(side) + "/mem\n")).c_str());
    }
    // Only the first element names its type; the bare braces after it take theirs from it. The
    // last case shows that -q wins over a format.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-q"}, {"--brief"}, {"-q", "--format=json"}}) {
        ProgramRun brief = Report(options);
        EXPECT_EQ(brief.exitCode, 1) << options[0];
        EXPECT_EQ(brief.out, "") << options[0];
        EXPECT_EQ(brief.err, "") << options[0];
    }
    // Limits the comparison to the one file that is equal on both sides, so every run from here on
    // finds no difference. It has to follow the -q runs, which need differences to exit with 1.
    makeFile(m_dir / "config/dirsift.exp", "same\n");
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-q"}, {"--format=json"}, {"--format=csv"}, {"-z"}, {}}) {
        EXPECT_EQ(Report(options).exitCode, 0) << (options.empty() ? "text" : options[0]);
    }
    // With no entries each format keeps its frame: JSON an empty list, CSV its header row, and -z
    // nothing at all.
    EXPECT_EQ(Report({"--format=json"}).out,
              "{\"version\": 1,\n\"roots\": {\"new\": {\"path\": \"" + (m_dir / "new") +
                  "\"}, \"old\": {\"path\": \"" + (m_dir / "old") +
                  "\"}},\n\"patterns\": [\"same\"],\n\"entries\": [\n]}\n");
    EXPECT_EQ(Report({"--format=csv"}).out, "kind,path,path_bytes,type\r\n");
    EXPECT_EQ(Report({"-z"}).out, "");
}

// On a terminal the CSV and the paths of -z show a name's controls escaped, as the text
// report does; JSON escapes them itself and is the same as into a pipe.
TEST_F(ReportFormatsTest, OnATerminalNoNameDrivesIt) {
    // Takes the same trees and configuration as Report, but gives the program a terminal as its
    // standard output.
    const auto onTerminal = [&](const std::string& option) {
        return RunProgram({{"--report", option, m_dir / "new", m_dir / "old"},
                           m_dir / "config",
                           ProgramLaunch::Terminal::Stdout})
            .out;
    };
    for (const char* option : {"--format=csv", "-z", "--name-status"}) {
        const std::string shown = onTerminal(option);
        EXPECT_EQ(shown.find('\x1b'), std::string::npos) << option;
        // Here even -z, which writes raw names into a pipe, shows the tab as \t and the escape
        // byte as octal \033.
        EXPECT_NE(shown.find("tab\\tand\\033[2Jesc"), std::string::npos) << option << shown;
    }
    // (The time of /proc/self/mem is each process's own.)
    for (const char* side : {"new", "old"}) {
        std::remove((m_dir / (std::string(side) + "/mem\n")).c_str());
    }
    EXPECT_EQ(onTerminal("--format=json"), Report({"--format=json"}).out);
}

TEST_F(ReportFormatsTest, WrongFormatsAreUsageErrors) {
    const std::map<std::vector<std::string>, std::string> cases = {
        {{"--format=xml"}, "dirsift: --format is text, json or csv\n"},
        {{"--format=json", "-z"}, "dirsift: --null is only for the text report\n"},
    };
    for (const auto& [options, error] : cases) {
        ProgramRun run = Report(options);
        EXPECT_EQ(run.exitCode, 2) << options[0];
        // Compares the whole of standard error, so a usage error must print these two lines and
        // nothing more.
        EXPECT_EQ(run.err, error + "Try 'dirsift --help'.\n") << options[0];
    }
    // Nothing here creates "a" or "b", so the option has to be refused before the paths are
    // complained about.
    ProgramRun diff = RunProgram({{"--diff", "-z", "a", "b"}, m_dir / "config"});
    EXPECT_EQ(diff.err, "dirsift: --null is only for --report\nTry 'dirsift --help'.\n");
}

} // namespace
