/*
 * Supplies the widgets that LoadingManager and IToast ask for through LoadingViews: the overlay,
 * the spinner and the progress column with its animated bar. installToastViews has to run before
 * LoadingManager::builder wraps the content, since without an overlay maker the content comes back
 * unwrapped and no host is registered. The spinner and the progress column belong to the parent
 * passed in, while the overlay is returned without one.
 */
#include "ui/component/toast/toast_view.h"

#include "common/style/i_colors.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/loading/custom_loader.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/component/toast/loading/loading_overlay.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// A bar 180 x 10 that animates from the fraction it showed before to the new one.
class PercentBar : public QWidget {
public:
    PercentBar(double from, double to, std::function<void()> onEnd, QWidget *parent)
        : QWidget(parent), _value(from)
    {
        setFixedSize(180, 10);
        auto *anim = new QVariantAnimation(this);
        anim->setStartValue(from);
        anim->setEndValue(to);
        anim->setDuration(300);
        connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            _value = v.toDouble();
            update();
        });
        // The animation is a child of the bar, so a bar deleted before its 300 ms are over does
        // not run onEnd.
        connect(anim, &QVariantAnimation::finished, this, [onEnd] {
            if (onEnd)
                onEnd();
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(IColors::c_background());
        p.drawRoundedRect(rect(), 4, 4);
        // Only the painted share is limited: 0.5 fills 90 of the 180 pixels, 1.2 fills the bar,
        // and -0.1 draws no fill.
        const double w = width() * std::clamp(_value, 0.0, 1.0);
        if (w <= 0)
            return;
        // The gradient spans the whole bar, not the filled part, so a half-full bar ends in a
        // middle tone and reaches the solid colour only when full.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, IColors::c_main_default(Opa::p60));
        g.setColorAt(1, IColors::c_main_default());
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0, 0, w, height()), 4, 4);
    }

private:
    double _value;
};
} // namespace

void installToastViews()
{
    LoadingViews &views = LoadingViews::instance();
    views.overlay = [](QWidget *content) -> QWidget * { return new LoadingOverlayBuilder(content); };
    views.spinner = [](QWidget *parent) -> QWidget * { return new CustomLoader(QSize(30, 30), 3, Qt::white, parent); };
    views.progress = [](double from, double to, std::function<void()> onEnd, QWidget *parent) -> QWidget * {
        auto *col = new QWidget(parent);
        auto *box = new QVBoxLayout(col);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(26);
        auto *text = new ICommonText(TextSet::normal(QStringLiteral("正在加载"),
                                                     {.color = IColors::c_white(Opa::p90), .fontSize = IFontSize::s17}),
                                     {.textAlign = Qt::AlignHCenter}, col);
        box->addWidget(text, 0, Qt::AlignHCenter);
        box->addWidget(new PercentBar(from, to, std::move(onEnd), col), 0, Qt::AlignHCenter);
        col->adjustSize();
        return col;
    };
}
