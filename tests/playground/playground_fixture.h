#pragma once
// The playground pages on the real route table: a 1366 x 768 window whose main navigator starts
// on a plain first page, the playground routes registered, the log collected, and taps that come
// later than the last so the buttons' double-tap guard lets each through.
#include "../ui/component/dialog/dialog_fixture.h"

#include "common/utils/mine_log_util.h"
#include "playground/test_playground.h"
#include "ui/view/base/base_page.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QApplication>

namespace playgroundtest {

class PlaygroundFixture : public DialogFixture {
protected:
    QStringList logs;
    bool consoleWas = true;

    void SetUp() override
    {
        consoleWas = MineLogUtil::consoleEnabled();
        registerPlaygroundPages();
        IAppBar::installPageBarBuilder(); // the bars the program shows
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([this](const QString &line) { logs << line.trimmed(); });
        DialogFixture::SetUp();
    }
    void TearDown() override
    {
        DialogFixture::TearDown();
        LoadingManager::dismiss();
        BasePageBar::setBuilder({});
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(consoleWas);
    }

    // Starts the main navigator again on route (the first route of the stack).
    void restartOn(const QString &route)
    {
        delete main;
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        main->show();
        QString error;
        ASSERT_TRUE(main->start(route, &error)) << error.toStdString();
        settle();
    }
    void open(const QString &key, ITransition transition = ITransition::push, const QString &remark = QString())
    {
        ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(key, transition, FromWhere::none, remark)));
        settle();
        layout();
    }
    QWidget *topWidget() const { return main->topRoute() ? main->topRoute()->widget() : nullptr; }
    template <typename T>
    T *top() const
    {
        QWidget *w = topWidget();
        if (!w)
            return nullptr;
        if (auto *t = qobject_cast<T *>(w))
            return t;
        return w->findChild<T *>();
    }
    template <typename T>
    T *waitFor(int ms = 3000)
    {
        testkit::waitUntil([&] { return top<T>() != nullptr; }, ms);
        return top<T>();
    }
    // The button of that label under root (the top page when none).
    ICustomButton *buttonOf(const QString &label, QWidget *root = nullptr) const
    {
        QWidget *r = root ? root : topWidget();
        return r ? r->findChild<ICustomButton *>(label) : nullptr;
    }
    void tapButton(const QString &label, QWidget *root = nullptr)
    {
        ICustomButton *b = buttonOf(label, root);
        ASSERT_NE(b, nullptr) << label.toStdString();
        tap(b);
        settle();
        layout();
    }
    // Log lines that begin with prefix, in order.
    QStringList logsStarting(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : logs)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
    QString toast() const
    {
        const auto &box = LoadingManager::currentBox();
        return box && !box->indicator ? box->text : QString();
    }
    int dialogCount() const
    {
        int n = 0;
        for (Route *r : main->routes())
            n += r->isOverlay() ? 1 : 0;
        return n;
    }
    // A tap on the bar's back control of page.
    void tapBack(QWidget *page)
    {
        QWidget *lead = page->findChild<QWidget *>(QStringLiteral("navLead"));
        ASSERT_NE(lead, nullptr);
        tap(lead);
        settle();
    }
};

} // namespace playgroundtest
