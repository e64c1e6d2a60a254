/*
 * Builds the desktop's two hosts for the goods editor: a page that adds goods and a view that
 * changes existing ones. Each host looks up or creates its controller in DI, feeds it the goods
 * found in the arguments, and only then puts the form on top of it, between a navigation bar and a
 * button bar. Saving goes through the controller, and a host that created its controller removes
 * it again on destruction. The registration function at the end ties both hosts to their route
 * names and the add page to the product chooser.
 */
#include "ui/pages/product/edit/hd/hd_product_add_page.h"

#include "common/helper_center/global.h"
#include "common/helper_center/helper.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
#include "ui/pages/product/edit/hd/hd_product_add_edit_view.h"
#include "ui/pages/product/edit/mobile/mobile_product_pages.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The controller of a screen: the one already registered under the tag, else a new one the
// screen owns.
ProductAddEditLogic *editLogicFor(const QString &tag, const ProductEditPorts &ports, bool *owns)
{
    // Finding a registered controller leaves owns false, so this screen's destructor will not take
    // it away from the screen that created it.
    if (DI::isRegistered<ProductAddEditLogic>(tag)) {
        *owns = false;
        return DI::find<ProductAddEditLogic>(tag);
    }
    *owns = true;
    return DI::put<ProductAddEditLogic>(new ProductAddEditLogic(ports), tag);
}

// Hands the two buttons back through cancel and save, which are written without a check and so
// must not be null. Both buttons are children of the returned bar and live as long as it does.
QWidget *editBottomBar(QWidget *parent, ICustomButton **cancel, ICustomButton **save, std::function<void()> onCancel,
                       std::function<void()> onSave)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("editBottom"));
    // Has Qt paint the bar's background from the style sheet; the selector by object name keeps
    // the rule off the buttons inside.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#editBottom { background:white; border-top:1px solid #EEEEEE; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->addStretch(1);
    ICustomButtonArgs c;
    c.text = iTr(QStringLiteral("取消"));
    c.width = 120;
    c.height = 44;
    c.backgroundColors = {QColor(QStringLiteral("#F5F5F5"))};
    c.onTap = std::move(onCancel);
    *cancel = new ICustomButton(c, bar);
    (*cancel)->setObjectName(QStringLiteral("editCancel"));
    ICustomButtonArgs s;
    s.text = iTr(QStringLiteral("保存"));
    s.width = 120;
    s.height = 44;
    s.onTap = std::move(onSave);
    *save = new ICustomButton(s, bar);
    (*save)->setObjectName(QStringLiteral("editSave"));
    row->addWidget(*cancel);
    row->addSpacing(12);
    row->addWidget(*save);
    return bar;
}

} // namespace

HDProductAddPage::HDProductAddPage(ProductEditPorts ports, SendArguments arguments, std::function<void(int64_t)> callback,
                                   QWidget *parent)
    : QWidget(parent), arguments(std::move(arguments)), callback(std::move(callback))
{
    setObjectName(QStringLiteral("HDProductAddPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    _logic = editLogicFor(ProductAddEditLogic::kAddTag, ports, &_owns);
    // Read through the member: the parameter of the same name was moved from in the initializer
    // list and no longer holds the arguments.
    const auto *fromSearch = this->arguments.paramsAs<ProductAddViewSendPop>();
    MineLogUtil::log(QStringLiteral("新增商品 是否搜索传入：") + (fromSearch ? QStringLiteral("是") : QStringLiteral("否")));
    if (_logic) {
        // The first source that fits wins: goods from a search, then goods offered by the
        // new-product page. Failing both, the topmost route's arguments are checked, and they only
        // tell that a search led here, since no goods are passed on in that case.
        if (fromSearch)
            _logic->receiveFromSearchNoProduct(fromSearch->product);
        else if (const auto *offered = this->arguments.paramsAs<ProductAddFromNewProductPagePop>())
            _logic->receiveProductDetailFromNewProduct(offered->product);
        else if (const std::optional<SendArguments> current = IRouter::topSendArguments(); current && current->paramsAs<ProductAddViewSendPop>())
            _logic->receiveFromSearchNoProduct();
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.titleText = iTr(QStringLiteral("新增商品"));
    // The back arrow leaves this page wherever it stands: from the cashier's new-product pop-up it
    // goes back to the offer, where "取消" closes the whole pop-up.
    QPointer<HDProductAddPage> self(this);
    col->addWidget(IAppBar::navigationBar(
        [self](const QString &) {
            if (self)
                IRouter::popPageOf(self);
        },
        bar, this));
    // Without a controller the page ends with its bar: the form and both buttons stay null, and so
    // do their accessors.
    if (!_logic)
        return;
    _form = new HDProductAddEditView(_logic, this);
    col->addWidget(_form, 1);
    QPointer<ProductAddEditLogic> lp(_logic);
    col->addWidget(editBottomBar(
        this, &_cancel, &_save, [] { IRouter::pop(); },
        [this, lp] {
            IKeyboard::hide();
            Helper::delayed(this, [this, lp] {
                // The callback is copied out of the page, so the completion given to toAdd relies
                // on the copy and not on a page that may be closed by then.
                const std::function<void(int64_t)> cb = this->callback;
                if (!lp)
                    return;
                lp->toAdd([cb](int64_t id) {
                    if (cb)
                        cb(id);
                });
            }, 0.2);
        }));
}

HDProductAddPage::~HDProductAddPage()
{
    if (_owns && _logic)
        DI::remove<ProductAddEditLogic>(ProductAddEditLogic::kAddTag);
}

Route *HDProductAddPage::show(const ProductEditPorts &ports, const SendArguments &arguments, std::function<void(int64_t)> callback)
{
    auto *panel = new QWidget;
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    const QSize window = dialogWindowSize();
    // For a window 1366 wide the spacer is 521 (521.8 cut to a whole number) and the page gets the
    // other 845. The size is read once, when the sheet opens.
    row->addSpacing(int(window.width() * 0.382));
    auto *page = new HDProductAddPage(ports, arguments, std::move(callback), panel);
    row->addWidget(page, 1);
    CommonAlertArgs args;
    args.arguments = arguments;
    args.barrierDismissible = false;
    return iShowCommonAlert(panel, args);
}

HDProductEditView::HDProductEditView(ProductEditPorts ports, SendArguments arguments, QWidget *parent)
    : QWidget(parent), arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("HDProductEditView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // A flag shared by the whole program: it is held false while this view lives, and the
    // destructor sets it to true.
    Global::instance().barrierDismissible = false;
    _logic = editLogicFor(ProductAddEditLogic::kEditTag, ports, &_owns);
    if (_logic) {
        // The mode is set before the goods are handed over and the form is built, so both steps
        // meet a controller already in modify mode.
        _logic->receiveOperation(Operation::modify);
        if (const auto *sent = this->arguments.paramsAs<ProductEditViewSendPop>()) {
            const Json record = sent->product.toJson();
            MineLogUtil::log(QStringLiteral("编辑传入 数据 ") + QString::fromStdString(record.dump()));
            _logic->receiveProductDetail(record);
        }
    }
    MineLogUtil::log(this->arguments.toJson(), QStringLiteral("编辑商品参数"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.titleText = iTr(QStringLiteral("编辑商品"));
    // This view sits on the nested navigator, so closing it must name that navigator; the add
    // page's "取消" pops without one.
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(std::nullopt, NestNavID::goldenDivide); }, bar, this));
    if (!_logic)
        return;
    _form = new HDProductAddEditView(_logic, this);
    col->addWidget(_form, 1);
    QPointer<ProductAddEditLogic> lp(_logic);
    col->addWidget(editBottomBar(
        this, &_cancel, &_save, [] { IRouter::pop(std::nullopt, NestNavID::goldenDivide); },
        [lp] {
            if (lp)
                lp->toSave();
        }));
}

HDProductEditView::~HDProductEditView()
{
    Global::instance().barrierDismissible = true;
    if (_owns && _logic)
        DI::remove<ProductAddEditLogic>(ProductAddEditLogic::kEditTag);
}

void registerProductEditPages(const ProductEditPorts &ports)
{
    // A chooser's "新增商品": the add page as a sheet, named after the search; the saved goods go
    // back to the chooser and the sheet closes.
    ChooseProductHelper::openProductAddPage = [ports](const ProductDetail &product, std::function<void(int64_t)> done) {
        // The constructor tests for this parameter type first, which is how the searched goods
        // reach the new page's controller.
        SendArguments a(QStringLiteral("/hd_product_add"), ITransition::push, FromWhere::cashierFromSearchAdd, QString(), QString(),
                        std::make_shared<ProductAddViewSendPop>(FromWhere::cashierFromSearchAdd, product));
        // The chooser is told the new id before the sheet is popped.
        HDProductAddPage::show(ports, a, [done](int64_t id) {
            if (done)
                done(id);
            IRouter::pop();
        });
    };
    IBuildPage::registerPage(QStringLiteral("/hd_product_add"), [ports](const SendArguments &a) { return new HDProductAddPage(ports, a); });
    IBuildPage::registerPage(QStringLiteral("/hd_product_edit"), [ports](const SendArguments &a) { return new HDProductEditView(ports, a); });
    registerMobileProductEditPages(ports);
}
