#pragma once
// The phone "我的" page: the signed-in user and merchant, and the rows to the administration and
// settings pages the user may see, and to help.
#include "ui/view/base/base_page.h"

#include <QPointer>
#include <functional>

class QVBoxLayout;

class MobileMinePage : public BaseStateful {
    Q_OBJECT
public:
    // onlineAcctsOpened: what the settings hub's controller is made with when this page makes it.
    explicit MobileMinePage(std::function<void()> onlineAcctsOpened, QWidget *parent = nullptr);

    // A row, section title or control by its text ("员工管理", "设置", "切换", "客服", ...).
    QWidget *item(const QString &text) const;
    // The sections' titles as shown, in order.
    QStringList sectionTitles() const;
    // Rows of each block, in order (an empty block stays, as an empty list).
    QList<QStringList> blocks() const;
    void rebuild();
    void rebuildCard();
    // The tail item "客服": the WeChat customer-service link in the in-app web page.
    static void openKeFu();

private:
    QVBoxLayout *_list = nullptr;
    QPointer<QWidget> _cardHolder;
    QStringList _titles;
    QList<QStringList> _blocks;
};

void registerMobileMinePage(std::function<void()> onlineAcctsOpened);
