#pragma once
// Playground pages that drive devices by hand: the counter scale step by step, the displays and
// the customer-facing second screen, and the scanner choices.
#include "common/helper_center/win_screen_helper.h"
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"

#include <optional>

class IElectronicBalance;
class TestTextSlot;

class TestIPage : public BaseStateful {
    Q_OBJECT
public:
    explicit TestIPage(const SendArguments &arguments = SendArguments(), std::optional<double> screenWidth = std::nullopt,
                       QWidget *parent = nullptr);
    ~TestIPage() override;

    QString shownText() const { return _shown; }
    // A weight as the page writes it: a decimal number with at least one decimal place.
    static QString weightText(double weight);

private:
    QString _shown;
    TestTextSlot *_text = nullptr;
};

class TestJPage : public BaseStateful {
    Q_OBJECT
public:
    explicit TestJPage(const SendArguments &arguments = SendArguments(), QWidget *parent = nullptr);

    const std::optional<WinScreenHelper::Display> &primary() const { return _primary; }
    const QList<WinScreenHelper::Display> &displays() const { return _displays; }
    static Json displayMap(const WinScreenHelper::Display &d);
    // The two sample messages (welcome; cashier with one line).
    static void sendWelcome();
    static void sendCashierSample();

private:
    std::optional<WinScreenHelper::Display> _primary;
    QList<WinScreenHelper::Display> _displays;
};

class TestKPage : public BaseStateful {
    Q_OBJECT
public:
    explicit TestKPage(const SendArguments &arguments = SendArguments(), QWidget *parent = nullptr);
};
