/*
 * Builds the widgets that report pages share: the foldable header, labels, white panels, titles
 * with a question-mark tip, choice cells and the height cap of a table. The header and the table
 * cap each listen to a fold flag owned by the caller, so a page that gives both the same flag sees
 * one tap on the toggle resize the two together. The header holds no report data: date changes, AI
 * taps and folds go out through the callbacks in its arguments, and a new date comes back in
 * through setTimeItem.
 */
#include "ui/pages/report/common/report_views.h"

#include "common/style/i_colors.h"
#include "storage/bill_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/pages/shared/ai_helper.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

ReportEmptyView::ReportEmptyView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportEmptyView"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    IEmptyViewArgs a;
    a.icon = QStringLiteral("icon_none_bill");
    a.iconSize = QSizeF(100, 100);
    a.gap = 12;
    lay->addWidget(new IEmptyView(a, this), 0, Qt::AlignCenter);
}

// The font is copied from the label's own, so only size and weight differ from it. The colour goes
// into the palette's WindowText role, which a QLabel uses for its plain text.
QLabel *reportLabel(const QString &text, int pixelSize, const QColor &color, bool medium, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setWeight(medium ? QFont::Medium : QFont::Normal);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

QWidget *reportQuestion(const QStringList &lines, QWidget *parent)
{
    IImageArgs ia;
    ia.fileFormat = IFileFormat::svg;
    ia.size = QSizeF(16, 16);
    IImageView *icon = IImage::assetSvg(QStringLiteral("icon_question"), ia);
    IPopUpFollowerViewArgs pa;
    // The lines are captured by value because the bubble can ask for its content after this
    // function has returned. Each line is translated separately, so the translation keys are
    // single lines, not the whole tip.
    pa.follower = [lines] {
        auto *box = new QWidget();
        auto *v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        for (const QString &line : lines)
            v->addWidget(reportLabel(iTr(line), 13, Qt::white, false, box));
        return box;
    };
    auto *bubble = new IPopUpFollowerView(icon, pa, parent);
    bubble->setObjectName(QStringLiteral("ReportQuestion"));
    return bubble;
}

QVBoxLayout *reportPanel(const QString &objectName, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(objectName);
    IWidgetUtil::fillBackground(panel, Qt::white, 8);
    auto *pv = new QVBoxLayout(panel);
    // No bottom margin: the last widget in the column reaches the panel's lower edge.
    pv->setContentsMargins(16, 12, 16, 0);
    return pv;
}

QWidget *reportTitle(const QString &title, const QString &tip, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(reportLabel(iTr(title), 16, IColors::c_text_title(), true, row));
    // The tip is cut at its line breaks, so "a\nb" gives two bubble lines. The test matters
    // because splitting an empty string still yields one empty line, which would show a question
    // mark with a blank bubble.
    if (!tip.isEmpty())
        h->addWidget(reportQuestion(tip.split(QLatin1Char('\n')), row));
    h->addStretch(1);
    return row;
}

bool HDReportExpandView::showsAiButton() { return AuthUser::isManager() && AIStorage::aiUsable(); }

HDReportExpandView::HDReportExpandView(HDReportExpandViewArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    setObjectName(QStringLiteral("HDReportExpandView"));
    IWidgetUtil::fillBackground(this, Qt::white, 8);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 0, 16, 0);
    col->setSpacing(0);

    auto *dateRow = new QHBoxLayout();
    dateRow->setContentsMargins(0, 0, 0, 0);
    ICustomDateViewArgs da;
    da.timeItem = _args.timeItem;
    da.dateType = DateType::trans;
    da.withLastMonth = true;
    da.isCanSwitchMode = true;
    da.margin = QMargins(0, 12, 0, 12);
    da.onChanged = [this](const TimeItem &t) {
        if (_args.timeCallback)
            _args.timeCallback(t);
    };
    _dateView = new ICustomDateView(da, this);
    dateRow->addWidget(_dateView);
    dateRow->addStretch(1);
    // Decided once, at construction. Without the button _ai stays null, so callers of aiButton()
    // must expect null.
    if (showsAiButton()) {
        ICustomButtonArgs ba;
        ba.text = iTr(QStringLiteral("AI分析"));
        ba.textStyleSet = TextStyleSet{.color = IColors::c_text_white()};
        ba.backgroundColors = AIHelper::mainGradientColors();
        ba.borderWidth = 0;
        ba.height = 32;
        ba.width = 96;
        ba.radius = 16;
        ba.onTap = [this] {
            if (_args.aiCallback)
                _args.aiCallback();
        };
        _ai = new ICustomButton(ba, this);
        dateRow->addWidget(_ai);
    }
    col->addLayout(dateRow);
    auto *line = new QWidget(this);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #F1F5F9;"));
    col->addWidget(line);
    // A blank widget stands in for a missing child, so rebuild() can use _child untested.
    // setParent() gives the header ownership and also hides the widget; the rebuild() at the end
    // sets its visibility again.
    _child = _args.child ? _args.child : new QWidget(this);
    _child->setParent(this);
    col->addWidget(_child, 1);
    _toggle = new QLabel(this);
    _toggle->setObjectName(QStringLiteral("ReportExpandToggle"));
    _toggle->setFixedSize(99, 16);
    _toggle->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so its mouse release is caught in eventFilter().
    _toggle->installEventFilter(this);
    col->addWidget(_toggle, 0, Qt::AlignHCenter);
    if (_args.isExpand)
        // At once: only the tap on the toggle changes it.
        connect(_args.isExpand, &RxBase::changed, this, [this] { rebuild(); });
    // Must come last, since it uses both _child and _toggle.
    rebuild();
}

void HDReportExpandView::setTimeItem(const TimeItem &item)
{
    // The arguments are updated along with the date view so that both hold the same range.
    _args.timeItem = item;
    _dateView->setTimeItem(item);
}

void HDReportExpandView::toggle()
{
    if (!_args.isExpand)
        return;
    // The flag is set before the callback runs, so a callback that reads the flag finds the new
    // state. Without a flag the header cannot fold and the tap does nothing.
    const bool next = !(*_args.isExpand)();
    _args.isExpand->set(next);
    if (_args.expandCallback)
        _args.expandCallback(next);
}

bool HDReportExpandView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _toggle && event->type() == QEvent::MouseButtonRelease) {
        toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HDReportExpandView::rebuild()
{
    // A header without a flag counts as expanded. Folding hides the child and fixes the height at
    // 96 instead of 350, which leaves the rest of the page's height to the widgets below.
    const bool expanded = _args.isExpand ? (*_args.isExpand)() : true;
    _child->setVisible(expanded);
    setFixedHeight(expanded ? kExpandedHeight : kFoldedHeight);
    const QString name = expanded ? QStringLiteral("icon_report_shrink") : QStringLiteral("icon_report_expand");
    _toggle->setPixmap(IImage::renderedSvg(name, QSize(99, 16)));
    // A pixmap does not carry its icon's name, so the name is kept as a property for anyone who
    // needs to know which one is shown.
    _toggle->setProperty("iconName", name);
}

namespace {

// Used both when a cell is made and when it is set again, so the two keep the same width and line
// limit.
ISelectiveCellArgs reportChoiceArgs(std::function<void()> onTap, bool redStar)
{
    ISelectiveCellArgs a;
    a.width = 154;
    a.maxLines = 1;
    a.showRedStar = redStar;
    a.onTap = std::move(onTap);
    return a;
}

} // namespace

ISelectiveCell *reportChoiceCell(const QString &value, std::function<void()> onTap, bool redStar, QWidget *parent)
{
    FilterChecker c;
    c.text = value;
    return new ISelectiveCell({c}, reportChoiceArgs(std::move(onTap), redStar), parent);
}

// Hands the cell a complete new set of arguments: the tap callback and the red star must be given
// again, and a star left out falls back to false.
void reportSetChoice(ISelectiveCell *cell, const QString &value, std::function<void()> onTap, bool redStar)
{
    FilterChecker c;
    c.text = value;
    cell->rebuild({c}, reportChoiceArgs(std::move(onTap), redStar));
}

namespace {

// Watches the window the table stands in and caps the table's height.
class ReportTableCap : public QObject {
public:
    // The table is the parent, so this object goes when the table goes. The flag is kept as a
    // plain pointer and read at each apply(), so it must live as long as the table.
    ReportTableCap(QWidget *table, Rx<bool> *isExpand) : QObject(table), _table(table), _isExpand(isExpand)
    {
        table->installEventFilter(this);
        connect(isExpand, &RxBase::changed, this, [this] { apply(); });
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Resize && watched == _window)
            apply();
        else if ((e->type() == QEvent::Show || e->type() == QEvent::ParentChange) && watched == _table)
            apply();
        // The events are only observed; false lets them go on to their targets.
        return false;
    }

private:
    // The filter follows the table from one window to the next. A page is often built before it
    // stands in its final window, which is why Show triggers a recheck as well as ParentChange.
    void apply()
    {
        QWidget *w = _table->window();
        if (w != _window) {
            if (_window)
                _window->removeEventFilter(this);
            _window = w;
            if (_window && _window != _table)
                _window->installEventFilter(this);
        }
        if (!_window || _window == _table)
            return;
        const int h = _window->height();
        // With a window 800 high the table gets at most 400 while the chart area is expanded and
        // 800 while it is folded.
        _table->setMaximumHeight((*_isExpand)() ? h / 2 : h);
    }

    QWidget *_table;
    Rx<bool> *_isExpand;
    // Becomes null when the window is destroyed first, so the filter is not removed from a dead
    // object.
    QPointer<QWidget> _window;
};

} // namespace

void reportCapTable(QWidget *table, Rx<bool> *isExpand) { new ReportTableCap(table, isExpand); }
