/*
 * Shows the merchant record as a two-column desktop grid and as a phone list, and holds the
 * editors that both open. Both views use one shared CorpInfoLogic and one field table, and are
 * rebuilt whole when the record or its loaded flag changes. A tap opens an editor, the editor
 * calls the logic, and the changed record brings the redraw; the views never write to the record
 * themselves. The industry field has no editor in the table, because each view opens its own
 * chooser.
 */
#include "ui/pages/setting/corp/corp_info_views.h"

#include "common/helper_center/global.h"
#include "common/style/i_colors.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_cell_common.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/picker/address/address.h"
#include "ui/component/picker/address/custom_address_dialog.h"
#include "ui/component/picker/pickers.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/user_center/user/corp/choose_industry_logic.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "ui/pages/setting/role_auth/role_auth_pages.h"
#include "ui/pages/setting/role_auth/setting_area_kit.h"
#include "ui/view/base/rebuild_later.h"

#include <memory>
#include <QPointer>
#include <QGridLayout>
#include <QVBoxLayout>

// Reuses the registered logic and creates one only if there is none, so the desktop view, the
// phone page and their editors work on the same record.
CorpInfoLogic *obtainCorpInfoLogic()
{
    if (DI::isRegistered<CorpInfoLogic>())
        return DI::find<CorpInfoLogic>();
    return DI::put<CorpInfoLogic>();
}

namespace corpinfoedit {

namespace {

// Carries over only the id and name, which is what the record holds of its industry; the other
// members keep their defaults.
Industry corpIndustryOf(const Corporation &c)
{
    Industry i;
    i.id = c.industry_id;
    i.name = c.industry;
    return i;
}

} // namespace

// The confirm callback needs the route that show returns only after the callback was built, so
// both share a holder that is filled once show is back. A refused change never runs finish, so the
// alert stays open for another try.
void editName(CorpInfoLogic *logic)
{
    QPointer<CorpInfoLogic> l(logic);
    ITextFieldAlertArgs a;
    a.text = logic->corpDetail().name;
    a.maxLength = 20;
    a.rightTapAutoDismiss = false; // stays open until the change went through
    // A late success closes only this alert, never what the clerk opened since.
    auto dialog = std::make_shared<QPointer<Route>>();
    *dialog = ITextFieldAlertView::show(QStringLiteral("请输入商户名称"), [l, dialog](const QString &text) {
        if (l)
            l->changeName(text, [dialog] {
                // The guard is null once the route has been destroyed, so an alert that is already
                // gone is not popped a second time.
                if (*dialog)
                    IRouter::popPageOf(*dialog);
            });
    }, QStringLiteral("商户名称"), a);
}

// Passes no finish and leaves rightTapAutoDismiss at its default, so unlike the name alert this
// one is not tied to the outcome of the request.
void editPhone(CorpInfoLogic *logic)
{
    QPointer<CorpInfoLogic> l(logic);
    ITextFieldAlertArgs a;
    a.text = logic->corpDetail().phone;
    a.maxLength = 20;
    a.keyboardType = Qt::ImhDigitsOnly;
    ITextFieldAlertView::show(QStringLiteral("请输入商户电话"), [l](const QString &text) {
        if (l)
            l->changePhone(text);
    }, QStringLiteral("商户电话"), a);
}

// Works with the same shared route holder as editName, in a field of up to three lines and 200
// characters.
void editDetailAddress(CorpInfoLogic *logic)
{
    QPointer<CorpInfoLogic> l(logic);
    ITextFieldAlertArgs a;
    a.text = logic->corpDetail().detail_address;
    a.maxLength = 200;
    a.maxLines = 3;
    // Closing is left to the finish callback, so a refused address keeps the alert open.
    a.rightTapAutoDismiss = false;
    // A late success closes only this alert, never what the clerk opened since.
    auto dialog = std::make_shared<QPointer<Route>>();
    *dialog = ITextFieldAlertView::show(QStringLiteral("请输入商户详细地址"), [l, dialog](const QString &text) {
        if (l)
            l->changeDetailAddress(text, [dialog] {
                if (*dialog)
                    IRouter::popPageOf(*dialog);
            });
    }, QStringLiteral("详细地址"), a);
}

// Loads the industry list first and opens the chooser from the load's callback, starting on the
// record's present industry. The logic is checked again at each stage, as it may go away while the
// load runs or the chooser is open.
void editIndustryDesktop(CorpInfoLogic *logic)
{
    QPointer<CorpInfoLogic> l(logic);
    auto open = [l](BackCode, const QList<Industry> &) {
        if (!l)
            return;
        // The chooser hands back a whole record, so the logic only has to store it and no further
        // request is sent from here.
        HDChooseIndustryView::show([l](const Industry &, const Corporation &record) {
            if (l)
                l->applyIndustryRecord(record);
        }, corpIndustryOf(l->corpDetail()));
    };
    if (CommonTabHelper *helper = ICommonTabHelper())
        helper->loadIndustryInfo(logic, open, true);
}

// The phone counterpart of editIndustryDesktop: the same load comes first, but the chooser is a
// page of its own, and the choice returns in the arguments with which that page is popped.
void editIndustryPhone(CorpInfoLogic *logic)
{
    QPointer<CorpInfoLogic> l(logic);
    auto open = [l](BackCode, const QList<Industry> &) {
        if (!l)
            return;
        // One type serves both directions: on the way in only the industry is set, and the
        // corporation is expected in the result.
        auto send = std::make_shared<ChooseIndustrySendPop>();
        send->industry = corpIndustryOf(l->corpDetail());
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_industry"), ITransition::present, FromWhere::none, QString(),
                                              QString(), send),
                                NestNavID::appMain, [l](const PopArguments &result) {
                                    const auto *pop = result.paramsAs<ChooseIndustrySendPop>();
                                    // Leaving the page without a choice must change nothing, so
                                    // the record is applied only from a non-empty result that
                                    // carries a corporation.
                                    if (l && !result.isEmpty && pop && pop->corporation)
                                        l->applyIndustryRecord(*pop->corporation);
                                });
    };
    if (CommonTabHelper *helper = ICommonTabHelper())
        helper->loadIndustryInfo(logic, open, true);
}

// Runs in two steps: the picker yields three names, then a lookup yields the matching codes, and
// only then does changeArea set and send them together.
void editArea(CorpInfoLogic *logic, QWidget *context)
{
    QPointer<CorpInfoLogic> l(logic);
    // The picker starts from the last picked names, not from the record, so they are empty until
    // an area has been picked. value() gives an empty string for an index that is not there.
    IAddressPicker().showAddressPicker(
        {logic->areaNames.value(0), logic->areaNames.value(1), logic->areaNames.value(2)},
                               [l](const QString &province, const QString &city, const QString &region) {
                                   if (!l)
                                       return;
                                   // The record keeps a code beside each name. Both are taken from
                                   // the lookup's answer, so a name and its code come from the
                                   // same entry.
                                   AddressPickerDispatcher().findProvinceCityRegionCode(
                                       l.data(), city, province, region, AreaTransferWay::nameToCode, [l](const AddressInfo &info) {
                                           if (l)
                                               l->changeArea({info.province.name, info.city.name, info.region.name},
                                                             {info.province.code, info.city.code, info.region.code});
                                       });
                               },
        context, AreaType::china);
}

} // namespace corpinfoedit

namespace {

// One row of the record as both views draw it, rebuilt from the current values on every redraw.
struct CorpField {
    QString title;
    QString value;
    // Shown in place of an empty value; only the detailed address has one.
    QString hint;
    // Null marks the industry field, for which each view calls its own chooser. The widget
    // argument is used by the area picker alone.
    std::function<void(CorpInfoLogic *, QWidget *)> edit;
};

// The positions matter: the desktop grid picks fields by index, while the phone list shows them in
// this order. A field added or moved here needs the grid's order table adjusted as well.
QList<CorpField> corpFields(const Corporation &c)
{
    return {
        {QStringLiteral("商户名称"), c.name, QString(), [](CorpInfoLogic *l, QWidget *) { corpinfoedit::editName(l); }},
        {QStringLiteral("商户电话"), c.phone, QString(), [](CorpInfoLogic *l, QWidget *) { corpinfoedit::editPhone(l); }},
        {QStringLiteral("行业类型"), c.industry, QString(), nullptr},
        {QStringLiteral("商户地区"), CorpInfoLogic::installProvinceCityRegion(c), QString(),
         [](CorpInfoLogic *l, QWidget *w) { corpinfoedit::editArea(l, w); }},
        {QStringLiteral("商户详细地址"), c.detail_address, QStringLiteral("请输入商户详细地址"),
         [](CorpInfoLogic *l, QWidget *) { corpinfoedit::editDetailAddress(l); }},
    };
}

} // namespace

HDCorpInfoView::HDCorpInfoView(QWidget *parent) : QWidget(parent), _logic(obtainCorpInfoLogic())
{
    setObjectName(QStringLiteral("HDCorpInfoView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = settingkit::panel(QStringLiteral("corpInfoPanel"), this);
    outer->addWidget(panel);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(24, 20, 24, 20);
    col->setSpacing(20);
    col->addWidget(settingkit::label(QStringLiteral("基本信息"), 18, IColors::c_text_title(), 500, panel));
    _body = new QWidget(panel);
    _grid = new QGridLayout(_body);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setHorizontalSpacing(40);
    _grid->setVerticalSpacing(24);
    col->addWidget(_body);
    col->addStretch(1);
    // isLoaded is watched beside the record because it decides whether the edit icons are offered.
    new RebuildLater(this, {&_logic->corpDetail, &_logic->isLoaded}, [this] { rebuild(); });
    // The first drawing does not wait for a change, so until a load succeeds it shows the
    // placeholder's empty values.
    rebuild();
}

void HDCorpInfoView::rebuild()
{
    if (!_logic)
        return;
    // Clears the previous boxes, or each redraw would put another set into the same grid cells.
    IWidgetUtil::clearLayout(_grid);
    const QList<CorpField> fields = corpFields(_logic->corpDetail());
    // 商户名称 and 行业类型; 商户电话 and 商户地区; an empty slot and 商户详细地址.
    const int order[3][2] = {{0, 2}, {1, 3}, {-1, 4}};
    // Read once, so all boxes of one redraw agree; the tap checks it again, since the right may
    // have changed by then.
    const bool canEdit = _logic->canEdit();
    QPointer<CorpInfoLogic> lp = _logic;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            // Row 1, column 1 gives 3, the area; row 2, column 0 gives -1, the blank; row 2,
            // column 1 gives 4, the detailed address.
            const int i = order[r][c];
            if (i < 0) {
                // An empty widget fills the slot, so the address stays in the right column.
                _grid->addWidget(new QWidget(_body), r, c);
                continue;
            }
            const CorpField f = fields.at(i);
            auto *box = new QWidget(_body);
            box->setObjectName(QStringLiteral("corpField_") + f.title);
            auto *h = new QHBoxLayout(box);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(12);
            h->addWidget(settingkit::label(f.title, 15, IColors::c_text_gray(), 400, box));
            // An empty value falls back to the hint in the hint colour; a field with neither shows
            // an empty label.
            auto *value = settingkit::label(f.value.isEmpty() ? f.hint : f.value, 16,
                                            f.value.isEmpty() ? IColors::c_text_hint() : IColors::c_text_black(), 400, box);
            value->setObjectName(QStringLiteral("corpValue"));
            value->setWordWrap(true);
            h->addWidget(value, 1);
            if (canEdit) {
                ICustomButtonArgs a;
                a.icon = IImage::assetSvg(QStringLiteral("icon_edit"), {.size = QSizeF(18, 18)});
                a.backgroundColors = {Qt::transparent};
                a.borderColor = Qt::transparent;
                a.padding = QMargins(4, 4, 4, 4);
                QPointer<HDCorpInfoView> self(this);
                // Copied out of the local field list, which is gone by the time the icon is
                // tapped.
                const auto edit = f.edit;
                a.onTap = [lp, self, edit] {
                    // The icon may outlive the state it was drawn for, so the logic, the view and
                    // the right are all checked at the tap.
                    if (!lp || !self || !lp->canEdit())
                        return;
                    // No editor in the table means the industry, which opens the desktop chooser.
                    if (edit)
                        edit(lp, self);
                    else
                        corpinfoedit::editIndustryDesktop(lp);
                };
                auto *icon = new ICustomButton(a, box);
                icon->setObjectName(QStringLiteral("corpEdit"));
                h->addWidget(icon);
            }
            _grid->addWidget(box, r, c);
        }
}

// Reads the drawn label and not the record, so an empty address returns its hint. An unknown title
// gives an empty string.
QString HDCorpInfoView::valueOf(const QString &title) const
{
    if (auto *box = _body->findChild<QWidget *>(QStringLiteral("corpField_") + title))
        if (auto *v = box->findChild<QLabel *>(QStringLiteral("corpValue")))
            return v->text();
    return QString();
}

// Null means either that the title is unknown or that editing was not offered when the grid was
// last drawn.
QWidget *HDCorpInfoView::editIcon(const QString &title) const
{
    if (auto *box = _body->findChild<QWidget *>(QStringLiteral("corpField_") + title))
        return box->findChild<QWidget *>(QStringLiteral("corpEdit"));
    return nullptr;
}

MobileCorpInfoPage::MobileCorpInfoPage(QWidget *parent) : QWidget(parent), _logic(obtainCorpInfoLogic())
{
    setObjectName(QStringLiteral("MobileCorpInfoPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = QStringLiteral("商户信息");
    // The bar's back action pops the page; edits need no saving on the way out, as each was sent
    // when it was made.
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    _body = new QWidget(this);
    _list = new QVBoxLayout(_body);
    _list->setContentsMargins(12, 12, 12, 12);
    _list->setSpacing(0);
    col->addWidget(_body, 1);
    // Follows the same two values as the desktop view, so a change made through either one reaches
    // both.
    new RebuildLater(this, {&_logic->corpDetail, &_logic->isLoaded}, [this] { rebuild(); });
    rebuild();
}

// Draws the same fields as the desktop grid, but the whole cell is the tap target, so a missing
// right disables the cell where the grid leaves out an icon.
void MobileCorpInfoPage::rebuild()
{
    if (!_logic)
        return;
    IWidgetUtil::clearLayout(_list);
    const bool canEdit = _logic->canEdit();
    QPointer<CorpInfoLogic> lp = _logic;
    QPointer<MobileCorpInfoPage> self(this);
    const QList<CorpField> fields = corpFields(_logic->corpDetail());
    // One white group: square rows inside it, its rounded corners clip them.
    auto *group = new ICellBox(IColors::c_white(), 8, _body);
    group->setObjectName(QStringLiteral("corpGroup"));
    group->setClipToShape(true);
    auto *rows = new QVBoxLayout(group);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int i = 0; i < fields.size(); ++i) {
        const CorpField f = fields.at(i);
        IArrowChooseCellArgs a;
        a.title = f.title;
        a.content = f.value;
        // The hint asks for input, so it is blank while the cell cannot be edited.
        a.hintText = canEdit ? f.hint : QString();
        // Cells are also disabled before the first successful load, because canEdit requires one.
        a.cellStatus = canEdit ? CellStatus::enable : CellStatus::disable;
        // Draws lines between rows only: with five fields, i = 3 gives 4 < 5 and a line, i = 4
        // gives 5 < 5 and none.
        a.showSeparator = i + 1 < fields.size();
        a.radius = 0;
        const auto edit = f.edit;
        a.onTap = [lp, self, edit] {
            if (!lp || !self || !lp->canEdit())
                return;
            // As on the desktop, a null editor means the industry, but here it opens the chooser
            // page.
            if (edit)
                edit(lp, self);
            else
                corpinfoedit::editIndustryPhone(lp);
        };
        auto *cell = new IArrowChooseCell(a, group);
        cell->setObjectName(QStringLiteral("corpCell_") + f.title);
        rows->addWidget(cell);
    }
    _list->addWidget(group);
    // Takes up the height left over, so the group keeps to the top of the page.
    _list->addStretch(1);
}

// Has to run before anything opens this route. Each opening builds a new page and ignores the
// arguments, while the record lives on in the shared logic as long as that stays registered.
void registerCorpInfoPages()
{
    IBuildPage::registerPage(QStringLiteral("/mobile_corp_info"), [](const SendArguments &) { return new MobileCorpInfoPage(); });
}
