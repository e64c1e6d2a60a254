#pragma once
// "/mobile_choose_member": the phone member chooser. It registers nothing: it shows the
// ChooseMemberLogic its opener registered without a tag (as HDChooseMemberPage::show does).
#include "ui/pages/choose/member/choose_member_logic.h"

#include <QPointer>
#include <QWidget>

class ICommonRefresher;
class ISearchBar;

class MobileChooseMemberCell {
public:
    static constexpr int kHeight = 72;
    static void paint(QPainter &p, const QRect &rect, const ChooseMemberLogic &logic, const Company &c);
};

class MobileChooseMemberPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileChooseMemberPage(QWidget *parent = nullptr);

    ChooseMemberLogic *logic() const { return _logic; }
    ISearchBar *searchBar() const { return _search; }
    ICommonRefresher *refresher() const { return _list; }
    QWidget *addItem() const { return _addItem; }
    void tapRow(int index);

private:
    QPointer<ChooseMemberLogic> _logic;
    ISearchBar *_search = nullptr;
    ICommonRefresher *_list = nullptr;
    QWidget *_addItem = nullptr;
};
