#pragma once
// The picture browser (horizontal pages, zoom from 0.9 of the fitting scale upwards, a tap
// closes it) and the thumbnail that opens it.
#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QPainter;

class IBrowserPhotosPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500; // a press held this long is no tap

    IBrowserPhotosPage(const QStringList &paths, int initialIndex, QWidget *parent = nullptr);

    const QStringList &pages() const { return _pages; }
    int currentIndex() const { return _currentIndex; }
    void goToPage(int index); // stops at the ends
    double scale() const { return _scale; }
    double minScale() const; // 0.9 of the scale at which the picture fits the page
    void zoomBy(double factor);
    bool isLoaded(int index) const { return !picture(index).isNull(); }
    // The loaded share of the current page's picture: 0 before the first progress report.
    double loadedFraction() const { return fractionOf(_currentIndex); }
    // What a page's text names: a local file, or the image provider's picture of a web address
    // (the shared cache; target repaints as it loads) or of a packaged image.
    static QImage loadLocalOrPackaged(const QString &path, QWidget *target = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    void load(int index);
    void close();
    // The page's picture once it is there, else a null image (asking starts a web load).
    QImage picture(int index) const;
    double fractionOf(int index) const;

    QStringList _pages;
    int _currentIndex = 0;
    mutable QHash<int, QImage> _images;
    double _scale = -1; // -1: the minimum of the current page
    QPointF _pressPos;
    double _dragX = 0;
    bool _pressed = false;
    QElapsedTimer _pressTime;
};

class IBrowserPhotosCell : public QWidget {
    Q_OBJECT
public:
    IBrowserPhotosCell(const QStringList &paths, std::optional<double> size = std::nullopt, QWidget *parent = nullptr);
    const QStringList &paths() const { return _paths; }
    // A tap: the browser over all paths at 0, or nothing when the first entry is empty.
    bool tap();

    // The same cell in a painted row (no widget per row): the rounded square at rect with what the
    // widget cell shows (target is repainted when a web picture lands), and the tap on it.
    static void paint(QPainter &p, const QRectF &rect, const QStringList &paths, QWidget *target);
    static bool open(const QStringList &paths);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *) override;

private:
    QStringList _paths;
    QWidget *_image = nullptr;
};
