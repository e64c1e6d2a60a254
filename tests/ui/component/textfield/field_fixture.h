#pragma once
// A shown, active window of the design size for the field tests, and helpers to reach the
// key panel that a focused field opens.
#include "common/helper_center/global.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/component/textfield/number_keyborad/i_number_text_field_follower.h"
#include "ui/component/toast/loading/loading_manager.h"

#include "test_support.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

class FieldWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _touch = Global::instance().isTouchScreen;
        Global::instance().isTouchScreen = true;
        window = new QWidget;
        window->resize(1366, 768);
        column = new QVBoxLayout(window);
        column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        // Holds the focus when the window opens, so no field under test takes it on its own.
        focusSink = new QWidget(window);
        focusSink->setFocusPolicy(Qt::StrongFocus);
        focusSink->setFixedSize(1, 1);
        column->addWidget(focusSink);
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        focusSink->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Enter hides every keyboard a moment later; that must not reach the next test's focus.
        testkit::spin(210);
        delete window;
        for (auto &e : Global::instance().overlayEntries)
            delete e.data();
        Global::instance().overlayEntries.clear();
        Global::instance().isTouchScreen = _touch;
        LoadingManager::dismiss();
        testkit::spin(0);
    }

    // Puts w into the window, shows it and waits until the window can hold the focus.
    template <typename W>
    W *place(W *w)
    {
        column->addWidget(w);
        QApplication::processEvents();
        return w;
    }

    static INumberKeyboardView *panel()
    {
        const auto &entries = Global::instance().overlayEntries;
        if (entries.size() != 1 || !entries.first())
            return nullptr;
        return entries.first()->findChild<INumberKeyboardView *>();
    }
    // Taps the keys of the open panel; ids as INumberKeyboardView names them, "," separated.
    static void tapKeys(const QString &ids)
    {
        for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            INumberKeyboardView *p = panel();
            ASSERT_NE(p, nullptr) << "no panel for key " << id.toStdString();
            QTest::mouseClick(p, Qt::LeftButton, {}, p->keyRect(id).center().toPoint());
        }
    }
    static QString toastText()
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }

    QWidget *window = nullptr;
    QWidget *focusSink = nullptr;
    QVBoxLayout *column = nullptr;

private:
    bool _touch = true;
};
