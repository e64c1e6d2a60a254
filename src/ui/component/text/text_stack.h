#pragma once
// Texts standing one under the other in a painted cell (a line's name, attributes, code), each on
// at most its lines with an ellipsis, some in a bordered tag. Laid out once for a width, so a list
// row can be measured and painted again without laying anything out.
#include "ui/component/text/i_common_text.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

struct TextStackPart {
    TextSet style; // its text; "" leaves the part out
    int maxLines = 1;
    bool tag = false; // in a bordered tag as wide as its text
    TextBreakStyle breakStyle = TextBreakStyle::word;
};

class TextStack {
public:
    static constexpr int kGap = 2;     // between two parts
    static constexpr int kTagPadH = 4; // inside a tag, left and right
    static constexpr int kTagPadV = 1;

    TextStack() = default;
    TextStack(const QList<TextStackPart> &parts, int width);

    int width() const { return _width; }
    int height() const { return _height; }
    int count() const { return int(_parts.size()); }
    // Part i, as given: its block, its lines (0 when left out) and where it stands (a tag's
    // border; empty when left out), from the stack's top left.
    const TextBlock &block(int i) const { return _parts[i].block; }
    int lines(int i) const;
    QRect rect(int i) const { return _parts[i].rect; }
    void paint(QPainter &p, const QPoint &topLeft) const;

private:
    struct Laid {
        TextBlock block;
        bool tag = false;
        QRect rect;
    };
    std::vector<Laid> _parts;
    int _width = 0;
    int _height = 0;
};

// The stacks of a list's rows, each kept until the texts it was made from or its width change.
class TextStackRows {
public:
    using Parts = std::function<QList<TextStackPart>()>;
    // texts: what the parts are made from, compared on each call; parts is called only to lay out.
    // resized: set when a kept row of this width was laid out again for new texts of another height
    // (the list's rows are then to be measured again).
    const TextStack &at(int index, int width, const QStringList &texts, const Parts &parts, bool *resized = nullptr);
    void clear() { _rows.clear(); }

private:
    struct Kept {
        int width = -1;
        QStringList texts;
        TextStack stack;
    };
    std::vector<std::unique_ptr<Kept>> _rows;
};
