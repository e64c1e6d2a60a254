#include "ui/pages/product/bulk_operation/mobile_choose_category_drop_view.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"

#include "api_center/api/category_api.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "router/i_router.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/pages/setting/language/imodel/system_def_tr_helper.h"

#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

MobileChooseCategoryDropView::MobileChooseCategoryDropView(QWidget *anchor, ICategoryPtr current, CategoryType type,
                                                           std::function<void(const ICategoryPtr &)> onChoose, QWidget *parent)
    : QWidget(parent), _anchor(anchor), _current(std::move(current)), _type(type), _onChoose(std::move(onChoose))
{
    setObjectName(QStringLiteral("MobileChooseCategoryDropView"));
    _panel = new QWidget(this);
    _panel->setObjectName(QStringLiteral("categoryDropPanel"));
    _panel->setAttribute(Qt::WA_StyledBackground);
    _panel->setStyleSheet(QStringLiteral("#categoryDropPanel { background: white; }"));
    auto *col = new QVBoxLayout(_panel);
    col->setContentsMargins(0, 0, 0, 0);
    _list = new QListWidget(_panel);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setUniformItemSizes(true);
    col->addWidget(_list);
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(_list->row(item)); });
    _entries << ICategory::create(0, QStringLiteral("全部类别"), 1);
    fill();
    load();
}

Route *MobileChooseCategoryDropView::show(QWidget *anchor, ICategoryPtr current, CategoryType type,
                                          std::function<void(const ICategoryPtr &)> onChoose, std::function<void()> onClosed)
{
    CommonAlertArgs a;
    a.barrierDismissible = true;
    a.barrierColor = QColor(0, 0, 0, 60);
    a.onClosed = std::move(onClosed);
    return iShowCommonAlert(new MobileChooseCategoryDropView(anchor, std::move(current), type, std::move(onChoose)), a);
}

void MobileChooseCategoryDropView::load()
{
    QPointer<MobileChooseCategoryDropView> self(this);
    CategoryApi::queryProductType(
        this,
        [self](BackCode, const QString &, const Json &result) {
            if (!self)
                return;
            const Json types = Check::checkListValue(result.is_object() && result.contains("types") ? result["types"] : Json());
            for (const Json &t : types)
                if (t.is_object())
                    self->_entries << ICategory::fromJson(t);
            self->_loaded = true;
            self->fill();
        },
        [self](BackCode, const QString &msg) {
            FrameworkHooks::callShowToast(msg);
            if (self)
                self->_loaded = true;
        });
}

void MobileChooseCategoryDropView::fill()
{
    _list->clear();
    QList<ICategoryPtr> flat;
    std::function<void(const ICategoryPtr &, int)> add = [&](const ICategoryPtr &c, int level) {
        flat << c;
        // The chosen leaf carries the check mark; a category with children shows nothing there.
        const bool checked = c->isNoChildren() && _current && QString::number(c->id) == QString::number(_current->id);
        auto *item = new QListWidgetItem(QString(level * 4, QLatin1Char(' ')) + SystemDefTrHelper::iTrCategoryName(c->name) +
                                         (checked ? QStringLiteral("  ✓") : QString()));
        item->setSizeHint(QSize(0, kRowHeight));
        if (checked)
            item->setForeground(IColors::c_main_default());
        _list->addItem(item);
        for (const ICategoryPtr &k : c->children)
            add(k, level + 1);
    };
    for (const ICategoryPtr &c : std::as_const(_entries))
        if (!c->parent)
            add(c, 0);
    _entries = flat;
}

void MobileChooseCategoryDropView::choose(int row)
{
    if (row < 0 || row >= _entries.size())
        return;
    const ICategoryPtr chosen = _entries.at(row);
    auto onChoose = _onChoose;
    IRouter::pop();
    if (onChoose)
        onChoose(chosen);
}

void MobileChooseCategoryDropView::resizeEvent(QResizeEvent *)
{
    int top = 0;
    if (_anchor && parentWidget()) {
        top = _anchor->mapTo(window(), QPoint(0, _anchor->height())).y() - mapTo(window(), QPoint(0, 0)).y();
    }
    const int h = qMin(height() - top, kRowHeight * 8);
    _panel->setGeometry(0, qMax(0, top), width(), qMax(0, h));
}

void bulkScanCode(QObject *context, std::function<void(const QString &code)> done)
{
    QPointer<QObject> guard(context);
    IScanCodeDispatcher::scanCode([guard, done](const QString &code) {
        if (guard && !code.trimmed().isEmpty() && done)
            done(code.trimmed());
    });
}
