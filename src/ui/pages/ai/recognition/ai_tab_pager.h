#pragma once
// The tab pages of the recognition entry pages: side by side, one per viewport, moved only by the
// page's own tab titles (never by a swipe), sliding to a page or jumping to it.
#include <QWidget>

class QVariantAnimation;

class AITabPager : public QWidget {
    Q_OBJECT
public:
    explicit AITabPager(QWidget *parent = nullptr);

    void addWidget(QWidget *page);
    int count() const { return int(_pages.size()); }
    QWidget *widget(int index) const { return _pages.value(index); }
    // The page the pager is at, or slides to.
    int currentIndex() const { return _index; }
    // Where the pages stand: 0 at the first page, 1 at the second, between them while sliding.
    double position() const { return _position; }

    void animateToPage(int index, int milliseconds);
    void jumpToPage(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _place();

    QList<QWidget *> _pages;
    QVariantAnimation *_slide;
    int _index = 0;
    double _position = 0;
};
