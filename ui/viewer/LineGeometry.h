#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace viewer {

class DiffDocument;

// Where the characters of the viewer's lines stand, in pixels from a line's start, in the
// text's fixed-pitch font: Japanese characters take the width of its wide glyphs, tabs go
// to stops 8 digits apart. A line is laid out (QTextLayout) once while it stays in sight;
// of a long line only the part in sight is laid out, the columns before it counted, and of
// a line the document decodes in pieces (LinePieces) only the pieces in sight are decoded.
class LineGeometry {
public:
    // The part of a line that is laid out: all of a short line, the part in sight of a
    // long one; x is where it starts.
    struct Segment {
        qsizetype start = 0;
        double x = 0;
        QString text;
        bool reachesEnd = true;
    };
    struct LaidOut {
        Segment segment;
        QTextLayout layout;
    };

    explicit LineGeometry(const QFont& font);
    ~LineGeometry();

    // The lines to measure; every cached layout and text goes.
    void SetDocument(const DiffDocument* document);
    // The part in sight, in pixels from the lines' start: long lines laid out before are
    // laid out anew.
    void SetView(int scrollX, int width);

    const LaidOut& Line(int line) const;
    double ColumnX(int line, int column) const;
    // The column whose left edge is nearest to x.
    int ColumnAt(int line, double x) const;
    // Forgets the layouts of the lines outside first..last but the line keep.
    void KeepOnly(int first, int last, int keep);

    double NarrowWidth() const { return m_narrowWidth; }
    // A digit's advance rounded up: the unit of the scroll steps.
    int CellWidth() const { return m_cellWidth; }
    int LineHeight() const { return m_lineHeight; }

private:
    double Advance(double x, const QString& text, qsizetype i) const;
    double WideWidth() const;
    Segment SegmentOf(int line) const;
    // Of a line decoded in pieces: the x of a piece's start, measured up to it when first
    // asked for; past the last piece, where the line ends.
    double PieceX(int line, size_t piece) const;
    // The last piece that starts at or before x.
    size_t PieceAtX(int line, double x) const;

    QFont m_font;
    const DiffDocument* m_document = nullptr;
    int m_scrollX = 0;
    int m_width = 0;
    double m_narrowWidth = 1;
    mutable std::optional<double> m_wideWidth;
    int m_cellWidth = 1;
    int m_lineHeight = 1;
    mutable std::unordered_map<int, std::unique_ptr<LaidOut>> m_laidOut;
    // The x of the pieces' starts measured so far, and of the end of the last one measured.
    mutable std::unordered_map<int, std::vector<double>> m_pieceX;
};

} // namespace viewer
