#pragma once
// The activity type dialog: two pictures, time-limited discount ("left") and full reduction
// ("right"); the close icon closes it without an answer.
#include <QWidget>
#include <functional>

class Route;

class MarketingSelectView : public QWidget {
    Q_OBJECT
public:
    using OnChosen = std::function<void(const QString &side)>;
    explicit MarketingSelectView(OnChosen onChosen, QWidget *parent = nullptr);

    // Opens the dialog; the answer comes after it has closed. closed runs on every close.
    static Route *show(OnChosen onChosen, std::function<void()> closed = {});
    // A tap on a side ("left", "right") or on the close icon ("").
    void choose(const QString &side);

private:
    OnChosen _onChosen;
};
