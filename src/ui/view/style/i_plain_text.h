#pragma once
// Labels show text, not markup. Qt's automatic format takes a name such as "<b>店</b>" for bold
// (or a red size-7 font, a link); most of what labels show comes from the cloud. Installed on the
// application, this turns every label whose format nobody chose into plain text before it is first
// shown. A label that means markup sets Qt::RichText itself and escapes what it puts in.
// All inline: the shared test main installs it as the program does, in test programs that link
// none of the widget layers.
#include <QApplication>
#include <QEvent>
#include <QLabel>

class IPlainText {
public:
    // Needs the application object; a second call does nothing.
    static void installOnApplication()
    {
        static QObject *filter = nullptr;
        if (filter || !qApp)
            return;
        filter = new LabelFilter(qApp);
        qApp->installEventFilter(filter);
    }

    // What the filter does to one label (also before it is shown).
    static void apply(QLabel *label)
    {
        if (label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }

private:
    class LabelFilter : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Polish)
                if (auto *label = qobject_cast<QLabel *>(watched))
                    IPlainText::apply(label);
            return false;
        }
    };
};
