/*
 * Builds the body of the new-version reminder and the dialog around it. show() turns isForce and
 * the caller's callbacks into alert arguments, adds a new body as wide as the alert card's inner
 * area, and hands everything to ICommonAlertView. The body works out its size once, in its
 * constructor, from the notes and the width it is given.
 */
#include "ui/pages/other/app_popup/upgrade_alert_view.h"

#include "common/style/i_colors.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/text/i_common_text_view.h"

#include <QScrollArea>
#include <QVBoxLayout>

UpgradeAlertView::UpgradeAlertView(const QString &notes, int width, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UpgradeAlertView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *label = new ICommonText(TextSet::medium(QStringLiteral("新版本特性："), {.color = IColors::c_text_black()}),
                                  {.textAlign = Qt::AlignLeft}, this);
    label->setObjectName(QStringLiteral("upgradeNotesLabel"));
    col->addWidget(label);
    auto *text = new ICommonText(TextSet::normal(notes, {.height = 1.5}),
                                 {.textAlign = Qt::AlignLeft, .textBreakStyle = TextBreakStyle::word});
    text->setObjectName(QStringLiteral("upgradeNotes"));
    text->setFixedWidth(width);
    // The full height of the wrapped notes at this width, so the area can scroll through to the
    // last line.
    text->setFixedHeight(text->heightForWidth(width));
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("upgradeNotesArea"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the text, which is why it was created without a parent.
    _scroll->setWidget(text);
    transparentScrollArea(_scroll);
    // Short notes shrink the area: a text 45 high gives 45, one 300 high gives 120 and scrolls.
    _scroll->setFixedHeight(std::min(kNotesMaxHeight, text->height()));
    _scroll->setFixedWidth(width);
    col->addWidget(_scroll);
    setFixedWidth(width);
    // The 8 repeats the layout's spacing set above; change both together.
    setFixedHeight(label->heightForWidth(width) + 8 + _scroll->height());
}

Route *UpgradeAlertView::show(bool isForce, std::function<void()> onLater, const QString &notes,
                              std::function<void(bool didPop)> onPop, std::function<void()> onNow)
{
    ICommonAlertViewArgs a;
    a.title = QStringLiteral("发现新版本");
    a.customMsgWidget = new UpgradeAlertView(notes, ICommonAlertCard::kWidth - 2 * ICommonAlertCard::kPaddingH);
    a.leftButtonText = QStringLiteral("暂不更新");
    a.rightButtonText = QStringLiteral("立即更新");
    a.alertStyle = isForce ? AlertStyle::onlyRightButton : AlertStyle::showAllButtons;
    a.leftOnTap = std::move(onLater);
    a.rightOnTap = std::move(onNow);
    a.rightTapAutoDismiss = !isForce;
    // The pop's result value is dropped, and an empty onPop is allowed.
    a.onPopInvokedResult = [onPop = std::move(onPop)](bool didPop, const std::any &) {
        if (onPop)
            onPop(didPop);
    };
    return ICommonAlertView::show(a);
}
