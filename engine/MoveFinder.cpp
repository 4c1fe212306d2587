#include "engine/MoveFinder.h"

#include "engine/FilesEqual.h"
#include "engine/LineSimilarity.h"
#include "engine/MoveCandidate.h"
#include "engine/ReaderPool.h"
#include "engine/SharedLinesIndex.h"
#include "platform/PresentFile.h"
#include "treesource/ArchiveSource.h"
#include "treesource/FolderSource.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <queue>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// How many candidate pairs are looked at between two checks for a stop.
constexpr size_t kPairsBetweenChecks = 4096;

// The files of one side, each path once, in the order in which they were found.
struct SideFiles {
    Side side;
    const std::string& root;
    std::vector<MoveCandidate> files;
    std::vector<bool> paired;
};

std::string_view FileName(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

// How many folders lie between two paths: up from one folder to the deepest folder they
// share, then down to the other.
uint32_t FolderDistance(std::string_view first, std::string_view second) {
    first = first.substr(0, first.rfind('/') + 1);
    second = second.substr(0, second.rfind('/') + 1);
    size_t shared = 0;
    for (size_t i = 0; i < std::min(first.size(), second.size()) && first[i] == second[i]; ++i) {
        if (first[i] == '/') {
            shared = i + 1;
        }
    }
    const auto levels = [shared](std::string_view folder) {
        return static_cast<uint32_t>(std::count(folder.begin() + shared, folder.end(), '/'));
    };
    return levels(first) + levels(second);
}

// One deleted and one added file that may be one file moved, with the lines they have in
// common (or at most, until counted) out of the longer file's lines.
struct Match {
    size_t oldIndex;
    size_t newIndex;
    uint32_t common;
    uint32_t longer;
    bool counted;
    bool sameName;
    uint32_t distance;
};

// The more similar first; at the same share, one not counted yet first (it may still turn
// out as good), then the same name, the nearer folder, the earlier files.
bool Better(const Match& a, const Match& b) {
    const uint64_t left = uint64_t(a.common) * b.longer;
    const uint64_t right = uint64_t(b.common) * a.longer;
    if (left != right) {
        return left > right;
    }
    if (a.counted != b.counted) {
        return !a.counted;
    }
    if (a.sameName != b.sameName) {
        return a.sameName;
    }
    if (a.distance != b.distance) {
        return a.distance < b.distance;
    }
    return a.oldIndex != b.oldIndex ? a.oldIndex < b.oldIndex : a.newIndex < b.newIndex;
}

class MoveSearch {
public:
    MoveSearch(const std::string& newRoot, const std::string& oldRoot, unsigned similarity,
               unsigned readers, RunHost& host, const RunTrees& trees)
        : m_new{Side::New, newRoot, {}, {}}, m_old{Side::Old, oldRoot, {}, {}},
          m_similarity(similarity), m_readers(readers), m_host(host), m_trees(trees) {}

    std::vector<MovedFile> Run(const std::vector<std::string>& added,
                               const std::vector<std::string>& deleted) {
        Gather(m_old, deleted);
        Gather(m_new, added);
        if (!ReadAll() || !HashLargeFiles() || !PairEqual()) {
            return {};
        }
        if (m_similarity < 100) {
            KeepComparableLines();
            if (!PairSimilar()) {
                return {};
            }
        }
        std::sort(m_moves.begin(), m_moves.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<MovedFile> moves;
        moves.reserve(m_moves.size());
        for (auto& [newIndex, move] : m_moves) {
            moves.push_back(std::move(move));
        }
        return moves;
    }

private:
    bool MayRead(const std::string& relPath) {
        return !m_host.m_abort && SetStatus(m_host, Progress{RunPass::Moved, relPath});
    }

    void Gather(SideFiles& side, const std::vector<std::string>& paths) const {
        std::unordered_set<std::string_view> seen;
        for (const std::string& path : paths) {
            if (seen.insert(path).second) {
                MoveCandidate& file = side.files.emplace_back();
                file.path = side.root + path;
                file.relPath = path;
                if (std::optional<RunTrees::Place> place = m_trees.Find(side.side, path)) {
                    file.archive = place->archive;
                    file.member = std::move(place->member);
                }
            }
        }
    }

    // The members of archives among the files, by archive: each archive is read once
    // more, in its own order (it cannot seek), for its members.
    std::vector<MemberPass> MemberPasses() {
        std::vector<MemberPass> passes;
        std::map<const treesource::ArchiveSource*, size_t> passOf;
        for (SideFiles* side : {&m_old, &m_new}) {
            for (MoveCandidate& file : side->files) {
                if (file.archive != nullptr) {
                    const auto [place, added] = passOf.try_emplace(file.archive, passes.size());
                    if (added) {
                        passes.emplace_back().archive = file.archive;
                    }
                    passes[place->second].files.push_back(&file);
                }
            }
        }
        return passes;
    }

    // Every file is read by the readers, ahead of the progress reports, which follow the
    // files in their order (an archive's members once it is read); then only the usable
    // ones are kept.
    bool ReadAll() {
        {
            const bool withLines = m_similarity < 100;
            // The archives are read at once, each by a reader of its own.
            std::vector<MemberPass> passes = MemberPasses();
            ReaderPool archives(
                static_cast<unsigned>(std::min<size_t>(m_readers, passes.size())),
                [withLines](ReaderPool::Job& job, const std::function<bool()>& goOn) {
                    return ReadMemberCandidates(static_cast<MemberPass&>(job), withLines, goOn);
                },
                1);
            for (MemberPass& pass : passes) {
                archives.Submit(pass);
            }
            archives.Flush();
            ReaderPool pool(m_readers, [withLines](ReaderPool::Job& job, const auto&) {
                ReadCandidate(static_cast<MoveCandidate&>(job), withLines);
                return true;
            });
            for (SideFiles* side : {&m_old, &m_new}) {
                for (MoveCandidate& file : side->files) {
                    if (file.archive == nullptr) {
                        pool.Submit(file);
                    }
                }
            }
            pool.Flush();
            const std::function<bool()> keepGoing = [this] { return MayGoOn(m_host); };
            for (MemberPass& pass : passes) {
                if (!archives.Await(pass, keepGoing)) {
                    return false;
                }
                for (const MoveCandidate* file : pass.files) {
                    if (!MayRead(file->relPath)) {
                        return false;
                    }
                }
            }
            for (SideFiles* side : {&m_old, &m_new}) {
                for (MoveCandidate& file : side->files) {
                    if (file.archive == nullptr &&
                        (!MayRead(file.relPath) || !pool.Await(file, keepGoing))) {
                        return false;
                    }
                }
            }
        }
        for (SideFiles* side : {&m_old, &m_new}) {
            std::erase_if(side->files, [](const MoveCandidate& file) { return !file.usable; });
            side->paired.assign(side->files.size(), false);
        }
        return true;
    }

    // The shorter file's lines are all a pair can have in common: a text file with no file
    // of a line count near enough on the other side drops its lines, and the others sort
    // theirs for the bounds.
    void KeepComparableLines() {
        for (auto [side, other] : {std::pair(&m_old, &m_new), std::pair(&m_new, &m_old)}) {
            std::vector<uint64_t> counts;
            for (const MoveCandidate& file : other->files) {
                if (file.hasLines) {
                    counts.push_back(file.lines.size());
                }
            }
            std::sort(counts.begin(), counts.end());
            for (MoveCandidate& file : side->files) {
                const uint64_t lines = file.lines.size();
                const auto near = std::lower_bound(counts.begin(), counts.end(),
                                                   (lines * m_similarity + 99) / 100);
                file.hasLines =
                    file.hasLines && near != counts.end() && *near * m_similarity <= lines * 100;
                if (!file.hasLines) {
                    file.lines = {};
                }
            }
        }
        for (SideFiles* side : {&m_old, &m_new}) {
            for (MoveCandidate& file : side->files) {
                file.sortedLines = file.lines;
                std::sort(file.sortedLines.begin(), file.sortedLines.end());
            }
        }
    }

    // Files too large to be read whole are hashed only where the other side has a file
    // of their size.
    bool HashLargeFiles() {
        for (auto [side, other] : {std::pair(&m_old, &m_new), std::pair(&m_new, &m_old)}) {
            std::unordered_set<uint64_t> otherSizes;
            for (const MoveCandidate& file : other->files) {
                otherSizes.insert(file.size);
            }
            for (MoveCandidate& file : side->files) {
                if (!file.hashed && file.size > kMostSimilarBytes &&
                    otherSizes.count(file.size) != 0) {
                    if (!MayRead(file.relPath)) {
                        return false;
                    }
                    HashLargeCandidate(file);
                }
            }
        }
        return true;
    }

    Match MatchOf(size_t oldIndex, size_t newIndex, uint32_t common, uint32_t longer,
                  bool counted) const {
        const std::string& from = m_old.files[oldIndex].relPath;
        const std::string& to = m_new.files[newIndex].relPath;
        return {oldIndex,
                newIndex,
                common,
                longer,
                counted,
                FileName(from) == FileName(to),
                FolderDistance(from, to)};
    }

    void Pair(const Match& match, unsigned similarity) {
        m_old.paired[match.oldIndex] = true;
        m_new.paired[match.newIndex] = true;
        m_moves.emplace_back(match.newIndex,
                             MovedFile{m_old.files[match.oldIndex].relPath,
                                       m_new.files[match.newIndex].relPath, similarity});
    }

    // Whether two files of equal hashes have the same bytes: files of the disk compared
    // byte by byte, a member of an archive (which cannot be read again cheaply) by the
    // SHA-256 digests of both.
    static bool SameBytes(const SideFiles& oldSide, const MoveCandidate& oldFile,
                          const SideFiles& newSide, const MoveCandidate& newFile) {
        if (oldFile.archive == nullptr && newFile.archive == nullptr) {
            platform::PresentFile oldBytes(oldFile.path);
            platform::PresentFile newBytes(newFile.path);
            return oldBytes.IsOpen() && newBytes.IsOpen() && SameContents(oldBytes, newBytes);
        }
        const std::optional<treesource::Digest> oldDigest = StrongDigest(oldSide, oldFile);
        return oldDigest && oldDigest == StrongDigest(newSide, newFile);
    }

    static std::optional<treesource::Digest> StrongDigest(const SideFiles& side,
                                                          const MoveCandidate& file) {
        int error = 0;
        const std::optional<treesource::ContentDigest> digest =
            file.archive != nullptr ? file.archive->DigestOf(file.member, error)
                                    : treesource::FolderSource(side.root, false)
                                          .DigestOf(file.relPath.substr(1), error);
        return digest ? std::optional(digest->exact) : std::nullopt;
    }

    // Files of equal size and hash, their bytes compared to be sure.
    bool PairEqual() {
        std::unordered_map<uint64_t, std::vector<size_t>> oldByHash;
        for (size_t i = 0; i < m_old.files.size(); ++i) {
            if (m_old.files[i].hashed) {
                oldByHash[m_old.files[i].contentHash ^ m_old.files[i].size].push_back(i);
            }
        }
        std::vector<Match> matches;
        for (size_t n = 0; n < m_new.files.size(); ++n) {
            const MoveCandidate& file = m_new.files[n];
            const auto found =
                file.hashed ? oldByHash.find(file.contentHash ^ file.size) : oldByHash.end();
            if (found == oldByHash.end()) {
                continue;
            }
            for (const size_t o : found->second) {
                if (m_old.files[o].size == file.size &&
                    m_old.files[o].contentHash == file.contentHash) {
                    matches.push_back(MatchOf(o, n, 1, 1, true));
                }
            }
        }
        std::sort(matches.begin(), matches.end(), Better);
        for (const Match& match : matches) {
            if (m_old.paired[match.oldIndex] || m_new.paired[match.newIndex]) {
                continue;
            }
            if (!MayRead(m_new.files[match.newIndex].relPath)) {
                return false;
            }
            if (SameBytes(m_old, m_old.files[match.oldIndex], m_new, m_new.files[match.newIndex])) {
                Pair(match, 100);
            }
        }
        return true;
    }

    // The pairs of one deleted file (probe probe of the index) whose count of common lines
    // at most is enough.
    struct BoundJob : ReaderPool::Job {
        size_t oldIndex = 0;
        size_t probe = 0;
        std::vector<Match> matches;
    };

    // The added text files (texts, indices of m_new.files) that may have enough lines in
    // common with the job's file, those the index finds, or all with a share of 0. The
    // best of them is counted at once: mostly it is the pair.
    bool Bound(BoundJob& job, const std::vector<size_t>& texts, const SharedLinesIndex& index,
               const std::function<bool()>& goOn) const {
        const MoveCandidate& oldFile = m_old.files[job.oldIndex];
        const uint64_t oldLines = oldFile.lines.size();
        std::vector<uint32_t> candidates;
        if (m_similarity > 0) {
            candidates = index.Candidates(job.probe);
        } else {
            candidates.resize(texts.size());
            std::iota(candidates.begin(), candidates.end(), 0);
        }
        size_t looked = 0;
        for (const uint32_t text : candidates) {
            if (++looked % kPairsBetweenChecks == 0 && !goOn()) {
                return false;
            }
            const MoveCandidate& newFile = m_new.files[texts[text]];
            const uint64_t newLines = newFile.lines.size();
            const auto longer = static_cast<uint32_t>(std::max(oldLines, newLines));
            // The shorter file's lines are all the pair can have in common.
            if (!Enough(static_cast<uint32_t>(std::min(oldLines, newLines)), longer)) {
                continue;
            }
            const uint32_t most = CommonLinesAtMost(oldFile.sortedLines, newFile.sortedLines);
            if (Enough(most, longer)) {
                job.matches.push_back(MatchOf(job.oldIndex, texts[text], most, longer, false));
            }
        }
        const auto best = std::min_element(job.matches.begin(), job.matches.end(), Better);
        if (best != job.matches.end()) {
            Count(*best);
            if (!Enough(best->common, best->longer)) {
                job.matches.erase(best);
            }
        }
        return true;
    }

    void Count(Match& match) const {
        match.common =
            CommonLineCount(m_old.files[match.oldIndex].lines, m_new.files[match.newIndex].lines);
        match.counted = true;
    }

    // Text files with enough lines in common, the most similar pairs first. The pairs are
    // first ranked by the count of lines they have in common at most; a pair's count in
    // order is made only when it comes first, and ranked again by it. Only pairs that the
    // index finds sharing a rare line are looked at.
    bool PairSimilar() {
        std::vector<size_t> texts; // the added files with lines
        std::vector<std::span<const uint64_t>> sortedLines;
        for (size_t n = 0; n < m_new.files.size(); ++n) {
            if (!m_new.paired[n] && m_new.files[n].hasLines) {
                texts.push_back(n);
                sortedLines.emplace_back(m_new.files[n].sortedLines);
            }
        }
        // Each deleted file's pairs are bounded by a reader, in turn.
        std::vector<BoundJob> jobs;
        std::vector<std::span<const uint64_t>> probes;
        for (size_t o = 0; o < m_old.files.size(); ++o) {
            if (!m_old.paired[o] && m_old.files[o].hasLines) {
                BoundJob& job = jobs.emplace_back();
                job.oldIndex = o;
                job.probe = probes.size();
                probes.emplace_back(m_old.files[o].sortedLines);
            }
        }
        const SharedLinesIndex index = m_similarity > 0
                                           ? SharedLinesIndex(sortedLines, probes, m_similarity)
                                           : SharedLinesIndex({}, {}, m_similarity);
        const auto worse = [](const Match& a, const Match& b) { return Better(b, a); };
        std::priority_queue<Match, std::vector<Match>, decltype(worse)> ranked(worse);
        {
            ReaderPool pool(m_readers,
                            [&](ReaderPool::Job& job, const std::function<bool()>& goOn) {
                                return Bound(static_cast<BoundJob&>(job), texts, index, goOn);
                            });
            for (BoundJob& job : jobs) {
                pool.Submit(job);
            }
            pool.Flush();
            const std::function<bool()> keepGoing = [this] { return MayGoOn(m_host); };
            for (BoundJob& job : jobs) {
                if (!pool.Await(job, keepGoing)) {
                    return false;
                }
                for (const Match& match : job.matches) {
                    ranked.push(match);
                }
            }
        }
        while (!ranked.empty()) {
            Match match = ranked.top();
            ranked.pop();
            if (m_old.paired[match.oldIndex] || m_new.paired[match.newIndex]) {
                continue;
            }
            if (match.counted) {
                // Below 100 %: that share is kept for files whose bytes are the same.
                Pair(match, std::min(99u, unsigned(uint64_t(match.common) * 100 / match.longer)));
                continue;
            }
            if (!MayRead(m_new.files[match.newIndex].relPath)) {
                return false;
            }
            Count(match);
            if (Enough(match.common, match.longer)) {
                ranked.push(match);
            }
        }
        return true;
    }

    bool Enough(uint32_t common, uint32_t longer) const {
        return uint64_t(common) * 100 >= uint64_t(m_similarity) * longer;
    }

    SideFiles m_new;
    SideFiles m_old;
    unsigned m_similarity;
    unsigned m_readers;
    RunHost& m_host;
    const RunTrees& m_trees;
    std::vector<std::pair<size_t, MovedFile>> m_moves; // with the added file's index
};

} // namespace

std::vector<MovedFile> FindMoves(const std::string& newRoot, const std::string& oldRoot,
                                 const std::vector<std::string>& added,
                                 const std::vector<std::string>& deleted, unsigned similarity,
                                 unsigned readers, RunHost& host, const RunTrees& trees) {
    if (added.empty() || deleted.empty()) {
        return {};
    }
    return MoveSearch(newRoot, oldRoot, similarity, readers, host, trees).Run(added, deleted);
}

MergeFact MovedMergeFact(MergeFact atOldPath, MergeFact atNewPath) {
    return atOldPath.state == MergeState::Taken ? atNewPath : atOldPath;
}

void TakeMoves(RunResult& result, std::vector<MovedFile> moves) {
    // Each path's merge fact, as its group has it (the first time it stands there).
    const auto factsOf = [&result](ResultKind kind) {
        std::unordered_map<std::string_view, MergeFact> facts;
        const std::vector<std::string>& paths = result.Paths(kind);
        for (size_t i = 0; i < paths.size(); ++i) {
            facts.emplace(paths[i], result.MergeOf(kind, i));
        }
        return facts;
    };
    if (result.HasMerge()) {
        const auto added = factsOf(ResultKind::Added);
        const auto deleted = factsOf(ResultKind::Deleted);
        for (MovedFile& move : moves) {
            move.merge = MovedMergeFact(deleted.at(move.from), added.at(move.path));
        }
    }
    std::unordered_set<std::string> movedNew;
    std::unordered_set<std::string> movedOld;
    for (const MovedFile& move : moves) {
        movedNew.insert(move.path);
        movedOld.insert(move.from);
    }
    result.RemoveIf(ResultKind::Added,
                    [&](const std::string& path) { return movedNew.count(path); });
    result.RemoveIf(ResultKind::Deleted,
                    [&](const std::string& path) { return movedOld.count(path); });
    result.moved = std::move(moves);
}

} // namespace engine
