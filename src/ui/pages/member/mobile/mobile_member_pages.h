#pragma once
// The phone-layout member pages over the same controllers: the list, the detail, the editor and
// one member's balance changes and points records.
#include "api_center/model/company/company.h"
#include "api_center/model/company/prepaid_bonus.h"
#include "ui/pages/member/common/member_ports.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"

#include <QWidget>
#include <QPointer>

class CommonListDetailView;
class TextBlock;
class CommonListView;
class MemberHomeLogic;
class MemberEditLogic;
class HDNormalInputCell;
class QLabel;
class StoreRecordDetailLogic;
class PointsDetailLogic;

// One row of the phone member list, painted.
class MobileMemberListCell {
public:
    static constexpr int kHeight = 132;
    // The content's lines end here (name, points, stored value); the remark box starts below.
    static constexpr int kLinesBottom = 82;
    static constexpr int kRemarkTop = 86;
    // The name's first line; a second line moves everything under it down by its extra height.
    static constexpr int kNameHeight = 30;
    static TextBlock nameText(const Company &c, const QString &match);
    static int nameShift(const Company &c, int contentWidth);
    static int nameLeft(const Company &c);
    static int phoneWidth(const Company &c, int contentWidth);
    // A row's height at the list's width: the remark box, when there is a remark, and the gap.
    static int heightFor(const Company &c, int width);
    static TextBlock remarkText(const Company &c, const QString &match);
    static int remarkBoxHeight(const TextBlock &text, int contentWidth);
    static HDCommonListCell row(MemberHomeLogic *logic, int index);
    // The action sheet's entries (text, tag), by right.
    static QList<QPair<QString, QString>> sheetEntries(const Company &c);
    static QRect moreRect(const QRect &row);
};

class MobileMemberListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileMemberListPage(MemberHomeLogic *logic, QWidget *parent = nullptr);
    MemberHomeLogic *logic() const;
    CommonListDetailView *list() const { return _list; }
    // The totals strip's two halves: the member count and the stored-value sum.
    QLabel *countLabel() const { return _count; }
    QLabel *prepaidLabel() const { return _prepaid; }
    QWidget *addItem() const { return _add; }
    void openSheet(const Company &c, int index);

private:
    void updateTotals();
    QPointer<MemberHomeLogic> _logic;
    CommonListDetailView *_list = nullptr;
    QLabel *_count = nullptr;
    QLabel *_prepaid = nullptr;
    QWidget *_add = nullptr;
};

class MobileMemberDetailPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileMemberDetailPage(MemberHomeLogic *logic, QWidget *parent = nullptr);
    ~MobileMemberDetailPage() override;
    QStringList shownTexts() const;

private:
    void rebuildBody();
    QPointer<MemberHomeLogic> _logic;
    QWidget *_body = nullptr;
    class QScrollArea *_scroll = nullptr;
};

class MobileMemberEditPage : public BaseStateless<MemberEditLogic> {
    Q_OBJECT
public:
    explicit MobileMemberEditPage(QWidget *parent = nullptr);
    QWidget *saveItem() const { return _save; }

private:
    void refresh();
    QWidget *_save = nullptr;
    // Holders of the choice rows, made again with their values.
    QWidget *_gender = nullptr;
    QWidget *_birthday = nullptr;
    QWidget *_area = nullptr;
};

// One balance change: the time and the type, then the bill code, the change and the operator, each
// label left of its value.
class MobileStoreRecordDetailCell {
public:
    static QStringList texts(const PrepaidRecord &r);
};

// One points record: the time and the origin, then the bill code and the change.
class MobilePointsDetailCell {
public:
    static QStringList texts(const BonusRecord &r);
};

class MobileStoreRecordDetailPage : public BaseStateless<StoreRecordDetailLogic> {
    Q_OBJECT
public:
    explicit MobileStoreRecordDetailPage(QWidget *parent = nullptr);
    CommonListView *list() const { return _list; }

private:
    CommonListView *_list = nullptr;
};

class MobilePointsDetailsPage : public BaseStateless<PointsDetailLogic> {
    Q_OBJECT
public:
    explicit MobilePointsDetailsPage(QWidget *parent = nullptr);
    CommonListView *list() const { return _list; }

private:
    CommonListView *_list = nullptr;
};

void registerMobileMemberPages(const MemberPorts &ports);
