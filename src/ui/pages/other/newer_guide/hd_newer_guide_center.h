#pragma once
// The cards of the desktop cashier and product guides, drawn over their page. The state they read
// and change (running guide, steps) is the guide helper's, so a guide goes on where it was when
// its page opens again. A sample EAN-13 code stands in for a real scan.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

enum class GuideType;

class HDNewerGuideCenter : public QObject {
    Q_OBJECT
public:
    static inline const QString kCashierSampleCode = QStringLiteral("6928804011142");
    static inline const QString kProductSampleCode = QStringLiteral("6922441400031");
    static constexpr int kCardWidth = 309;

    explicit HDNewerGuideCenter(QObject *parent = nullptr);

    // The cashier's overlay, stacked by the page over its body; empty unless the cashier guide runs.
    QWidget *scanView(QWidget *parent);
    // The product form's overlay; refresh is the form's rebuild.
    QWidget *productView(QWidget *parent, std::function<void()> refresh);

    // The first cart row's rectangle in window coordinates (the cashier keeps it); empty when none.
    std::function<QRect()> firstCartRowRect;

    // The cards' buttons.
    void onCashierScan();
    void onCashierDone();
    void onProductScan(std::function<void()> refresh);
    void onProductNoScan(std::function<void()> refresh);
    void _finishBeginnerTasks(std::function<void()> refresh);
};

// One overlay: covers its parent, lets taps through everywhere but its card.
class HDNewerGuideOverlay : public QWidget {
    Q_OBJECT
public:
    HDNewerGuideOverlay(HDNewerGuideCenter *center, GuideType kind, std::function<void()> refresh, QWidget *parent);
    // The card shown now (nullptr when the guide of this overlay does not run).
    QWidget *card() const { return _card; }
    // "scan", "scanning", "added", "save" or "" for the card shown.
    QString cardKind() const { return _kind; }
    void rebuild();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void place();
    QPointer<HDNewerGuideCenter> _center;
    GuideType _guide;
    std::function<void()> _refresh;
    QWidget *_card = nullptr;
    QPointer<QWidget> _shadow; // the card's shadow, under the overlay on the page
    QString _kind;
};
