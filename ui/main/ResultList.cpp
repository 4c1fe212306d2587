#include "ui/main/ResultList.h"

#include "ui/common/TextConversion.h"
#include "ui/main/ResultListModel.h"

#include <QFontMetrics>
#include <QHash>
#include <QItemSelectionModel>
#include <QListView>

#include <algorithm>
#include <array>

using namespace engine;

namespace resultlist {

namespace {

ResultListModel& Model(const QListView& list) {
    return *static_cast<ResultListModel*>(list.model());
}

// The width of the widest entry. Shaping the text of every entry of a long list would
// cost far more than filling it, so each entry is first estimated as the sum of its
// characters' advances (kept per character), and only the widest estimates are measured
// as the view draws them; the larger figure is kept, so that no end is cut off.
class WidestEntry {
public:
    explicit WidestEntry(const QFontMetrics& metrics) : m_metrics(metrics) {
        m_ascii.fill(-1);
        for (size_t kind = 0; kind < m_tags.size(); ++kind) {
            m_tags[kind] = Estimate(ResultListModel::Tag(static_cast<ResultKind>(kind)));
        }
        m_movedExtra = Estimate(QStringLiteral(" →  (00%)"));
    }

    void Add(const ResultEntry& entry) {
        int width = m_tags[static_cast<size_t>(entry.kind)] + Estimate(entry.relPath);
        if (entry.kind == ResultKind::Moved) {
            width += Estimate(entry.fromPath) + m_movedExtra;
        }
        if (entry.merge.state != MergeState::None) {
            width += Estimate(ResultListModel::MergeText(entry.merge));
        }
        m_estimates.emplace_back(width, &entry);
    }

    int Width() {
        const size_t measured = std::min(kMeasured, m_estimates.size());
        const auto wider = [](const auto& a, const auto& b) { return a.first > b.first; };
        std::partial_sort(m_estimates.begin(),
                          m_estimates.begin() + static_cast<ptrdiff_t>(measured), m_estimates.end(),
                          wider);
        int widest = m_estimates.empty() ? 0 : m_estimates.front().first;
        for (size_t i = 0; i < measured; ++i) {
            const ResultEntry& entry = *m_estimates[i].second;
            widest =
                std::max(widest, m_metrics.horizontalAdvance(ResultListModel::ShownText(entry)));
        }
        return widest;
    }

private:
    // Enough to find the widest entry where estimates and drawn widths differ a little.
    static constexpr size_t kMeasured = 64;

    int Estimate(const std::string& path) {
        int width = 0;
        for (unsigned char byte : path) {
            if (byte >= m_ascii.size()) {
                return Estimate(ui::NameDisplayText(path));
            }
            width += Ascii(byte);
        }
        return width;
    }

    int Estimate(const QString& text) {
        int width = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].unicode() < m_ascii.size()) {
                width += Ascii(text[i].unicode());
                continue;
            }
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString character = text.mid(i, length);
            auto known = m_other.find(character);
            if (known == m_other.end()) {
                known = m_other.insert(character, m_metrics.horizontalAdvance(character));
            }
            width += *known;
            i += length - 1;
        }
        return width;
    }

    int Ascii(char16_t character) {
        int& advance = m_ascii[character];
        if (advance < 0) {
            advance = m_metrics.horizontalAdvance(QChar(character));
        }
        return advance;
    }

    const QFontMetrics& m_metrics;
    std::array<int, 128> m_ascii;
    std::array<int, static_cast<size_t>(ResultKind::Moved) + 1> m_tags; // of every kind
    int m_movedExtra = 0; // the arrow and the share of a moved file
    QHash<QString, int> m_other;
    std::vector<std::pair<int, const ResultEntry*>> m_estimates;
};

} // namespace

QListView* MakeView(QWidget* parent) {
    auto* list = new QListView(parent);
    list->setModel(new ResultListModel(list));
    return list;
}

void Fill(QListView& list, const RunResult& result, bool hideTaken) {
    std::vector<ResultEntry> entries = result.Entries();
    if (hideTaken) {
        std::erase_if(entries,
                      [](const ResultEntry& entry) { return entry.merge.state == MergeState::Taken; });
    }
    const QFontMetrics metrics(list.font());
    WidestEntry widest(metrics);
    for (const ResultEntry& entry : entries) {
        widest.Add(entry);
    }
    // Every row is one line of the same font, as wide as the widest entry, so that the
    // horizontal scroll bar reaches every end.
    const QSize rowSize(widest.Width() + 2 * metrics.averageCharWidth(), metrics.height());
    Model(list).Reset(std::move(entries), rowSize);
}

void Clear(QListView& list) {
    Model(list).Reset({}, QSize());
}

int Count(const QListView& list) {
    return Model(list).rowCount();
}

const ResultEntry& Entry(const QListView& list, int row) {
    return Model(list).Entry(row);
}

std::optional<ResultEntry> Selected(const QListView& list) {
    const QModelIndexList selected = list.selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return Entry(list, selected.front().row());
}

} // namespace resultlist
