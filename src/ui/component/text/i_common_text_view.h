#pragma once
#include "ui/component/text/i_common_text.h"

#include <QWidget>

// The one text control: a plain one-style text, or a rich text of tappable spans.
class ICommonText : public QWidget {
    Q_OBJECT
public:
    explicit ICommonText(const QList<TextSet> &textSets, const ICommonTextArgs &args = {}, QWidget *parent = nullptr);
    explicit ICommonText(const TextSet &textSet, const ICommonTextArgs &args = {}, QWidget *parent = nullptr)
        : ICommonText(QList<TextSet>{textSet}, args, parent) {}
    // A caller's own args: its highLights list is sorted in place, longest first.
    ICommonText(const QList<TextSet> &textSets, ICommonTextArgs &args, QWidget *parent = nullptr);
    ICommonText(const TextSet &textSet, ICommonTextArgs &args, QWidget *parent = nullptr)
        : ICommonText(QList<TextSet>{textSet}, args, parent) {}

    // The spans drawn, in order (for a plain text: the first run alone).
    const QList<TextSpan> &spans() const { return _block.spans(); }
    QString plainText() const { return _block.plainText(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;

    // The embedded controls, in span order.
    const QList<QWidget *> &embeddedControls() const { return _embedded; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    void build(const QList<TextSet> &textSets, const ICommonTextArgs &args, QList<HighLightSet> &highLights);
    void placeEmbedded();
    void updatePointer(const QPointF &pos);

    TextBlock _block;
    QList<QWidget *> _embedded;
    QList<int> _embeddedSpan;
    TextOnTap _onTap;
    int _pressedSpan = -1;
};
