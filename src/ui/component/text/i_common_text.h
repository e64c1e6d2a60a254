#pragma once
#include "ui/component/text/text_set.h"

#include <QTextLayout>
#include <memory>

enum class TextOverflow { clip, ellipsis, fade, visible };

struct ICommonTextArgs {
    WhatText whatText = WhatText::normal;
    Qt::Alignment textAlign = Qt::AlignLeft;
    TextOverflow overflow = TextOverflow::clip;
    std::optional<int> maxLines;
    TextBreakStyle textBreakStyle = TextBreakStyle::word;
    OnlyRichSet onlyRichSet;
};

// Laid-out text of spans with a fixed line height (the strut of the first run).
// Shared by the text control and by controls that draw their label themselves.
class TextBlock {
public:
    TextBlock() = default;
    TextBlock(QList<TextSpan> spans, const TextStyle &strut, Qt::Alignment align, TextOverflow overflow,
              std::optional<int> maxLines, TextBreakStyle breakStyle = TextBreakStyle::word);
    // What a painted list row draws for a text (rows are painted, not widgets): base's style on
    // at most maxLines lines cut with an ellipsis, every occurrence of match in the highlight
    // colour, as the rich text control shows a search word.
    static TextBlock rowText(const TextSet &base, const QString &match = QString(), std::optional<int> maxLines = 1,
                             Qt::Alignment align = Qt::AlignLeft, TextBreakStyle breakStyle = TextBreakStyle::word);

    QSizeF naturalSize() const;          // one line per paragraph, unlimited width
    double heightForWidth(double width) const;
    // Draws into rect; the block is vertically centred when the rect is higher than the text.
    void paint(QPainter &p, const QRectF &rect, bool verticalCenter = false) const;
    // Index of the span under a point of a rect the block was painted in, or -1.
    int spanAt(const QPointF &pos, const QRectF &rect, bool verticalCenter = false) const;
    // Where each embedded span sits (by span index); spans on lines cut off are left out.
    QList<QPair<int, QRectF>> embedRects(const QRectF &rect, bool verticalCenter = false) const;
    bool hasEmbeds() const { return _hasEmbeds; }

    const QList<TextSpan> &spans() const { return _spans; }
    QString plainText() const { return _text; }
    double lineHeight() const { return _lineHeight; }

private:
    struct Laid {
        double width = -1;
        std::unique_ptr<QTextLayout> layout;
        int lines = 0;
        bool truncated = false;
        double overhang = 0; // of the last line's larger run below its strut (see lastLineOverhang)
    };
    const Laid &laidOut(double width) const;
    // The first line's top; centred, the lines and what the last one reaches below its strut.
    double topOf(const QRectF &rect, bool verticalCenter, int lines, double overhang = 0) const;
    // One style on one line that fits (or may not wrap): drawn without a text layout.
    bool fitsOneLine(double width) const;
    void ensureFormats() const;
    double simpleAdvance() const;
    double simpleX(const QRectF &rect, double textWidth) const;

    QList<TextSpan> _spans;
    QString _text;
    QList<int> _starts;
    QFont _font;
    mutable QList<QTextLayout::FormatRange> _formats; // built on first use of the text layout
    bool _simple = false;
    bool _hasEmbeds = false;
    mutable double _advance = -1;
    double _lineHeight = 0;
    Qt::Alignment _align = Qt::AlignLeft;
    TextOverflow _overflow = TextOverflow::clip;
    std::optional<int> _maxLines;
    TextBreakStyle _breakStyle = TextBreakStyle::word;
    mutable Laid _laid;
    mutable std::optional<QSizeF> _natural;
};
