/*
 * Watches the application's events and switches a label to plain text when Qt polishes it, leaving
 * formats that were set explicitly alone.
 */
#include "common/style/i_plain_text.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {

class PlainTextLabelFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto *label = qobject_cast<QLabel *>(watched))
                IPlainText::apply(label);
        // The event is only observed; returning true would keep the label from receiving its own
        // polish event.
        return false;
    }
};

} // namespace

void IPlainText::apply(QLabel *label)
{
    if (label && label->textFormat() == Qt::AutoText)
        label->setTextFormat(Qt::PlainText);
}

void IPlainText::installOnApplication()
{
    static QObject *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new PlainTextLabelFilter(qApp);
    qApp->installEventFilter(filter);
}
