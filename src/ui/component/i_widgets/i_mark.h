/*
 * Declares a small tag widget and the arguments that describe it; everything is settled at
 * construction, and the accessors report the resolved text and colours.
 */
#pragma once
#include "ui/component/text/text_set.h"

#include <QMargins>
#include <QWidget>
#include <memory>

enum class MarkStyle { none, newCreate, disc, memberPrc, custom, current, stop, noActive, batch, shelf };
ORVANE_ENUM_NAMES(MarkStyle, "none", "newCreate", "disc", "memberPrc", "custom", "current", "stop", "noActive",
                  "batch", "shelf");

// Colours and text settings for MarkStyle::custom; the other styles ignore them. An unset
// backgroundColor or borderColor falls back to white.
class MarkSet {
public:
    std::optional<QColor> backgroundColor;
    std::optional<QColor> borderColor;
    std::optional<IFontSize> fontSize;
    std::optional<WhatFontWeight> fontWeight;
    std::optional<QColor> textColor;

    Json toJson() const;
};

struct IMarkArgs {
    MarkStyle markStyle = MarkStyle::none;
    // Replaces the style's fixed wording; unset keeps it.
    std::optional<QString> text;
    std::optional<MarkSet> markSet;
    QMargins margin;
    QMargins padding = QMargins(2, 3, 2, 2);
};

class TextBlock;

// The small status tag.
class IMark : public QWidget {
    Q_OBJECT
public:
    explicit IMark(const IMarkArgs &args = {}, QWidget *parent = nullptr);
    // Defined where TextBlock is complete, which the unique_ptr below requires.
    ~IMark() override;

    QString text() const { return _text; }
    QColor textColor() const { return _textColor; }
    QColor backgroundColor() const { return _bg; }
    std::optional<QColor> borderColor() const { return _border; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    IMarkArgs _args;
    QString _text;
    QColor _textColor, _bg;
    std::optional<QColor> _border;
    // Null for MarkStyle::none, which has no size and paints nothing.
    std::unique_ptr<TextBlock> _block;
};
