#pragma once
// The second generation's recognition pages offscreen on their real controllers: the AI bill
// fixture plus a window to show a page in, taps, typing and pictures under build/pictures/.
#include "../../ai_bill_fixture.h"
#include "common/utils/mono_clock.h"
#include "animations.h"

#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>
#include "pictures.h"

namespace aibilltest {

class AiV2PageFixture : public AiBillFixture {
protected:
    std::unique_ptr<QWidget> v2Window;

    void SetUp() override
    {
        AiBillFixture::SetUp();
        v2Window = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        v2Window.reset();
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LoadingManager::dismiss();
        AiBillFixture::TearDown();
    }
    template <typename Page>
    Page *v2Show(Page *page, QSize size = QSize(1366, 768))
    {
        v2Window->resize(size);
        page->setParent(v2Window.get());
        page->setGeometry(QRect(QPoint(0, 0), size));
        v2Window->show();
        page->show();
        testkit::spin(10);
        return page;
    }
    static void v2Tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        testkit::spin(5); // a control the page just put in place gets shown and laid out
        testkit::waitTransitionsDone(); // a tab page slides in before its controls take taps
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Text as the input method commits it (Chinese included), over what the field holds.
    static void v2Type(QWidget *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QMetaObject::invokeMethod(field, "selectAll");
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(field, &e);
    }
    // The taps' one-second debounce runs on the fixture's clock.
    void v2PassDebounce()
    {
        now = now.addSecs(2);
        MonoClock::advanceForTest(2000);
    }
    // The page at 1366 x 768 and at 1920 x 1080: <name>_<w>x<h>.png; then at its first size again.
    void v2SavePicture(QWidget *w, const QString &name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        const QSize before = w->size();
        const QString stem = QString(name).remove(QStringLiteral(".png"));
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            v2Window->resize(size);
            w->setGeometry(QRect(QPoint(0, 0), size));
            testkit::spin(30);
            testkit::waitTransitionsDone();
            const QString file = QStringLiteral("%1/%2_%3x%4.png").arg(dir, stem).arg(size.width()).arg(size.height());
            EXPECT_TRUE(testkit::savePicture(w->grab(), file)) << file.toStdString();
        }
        v2Window->resize(before);
        w->setGeometry(QRect(QPoint(0, 0), before));
        testkit::spin(10);
    }
    static SendArguments v2Args(const QString &key, std::shared_ptr<IParams> params = nullptr,
                                ITransition transition = ITransition::push)
    {
        return SendArguments(key, transition, FromWhere::none, {}, {}, std::move(params));
    }
};

} // namespace aibilltest
