/*
 * Loads Qt's base translation for Chinese and keeps the one installed translator in a function
 * static, which install and uninstall share.
 */
#include "common/utils/qt_own_texts.h"

#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
QTranslator *&installed()
{
    static QTranslator *t = nullptr;
    return t;
}
} // namespace

bool QtOwnTexts::install()
{
    if (installed())
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    const QString file = QStringLiteral("qtbase_zh_CN");
    // The first folder that holds the file wins; Qt's own is tried before the one beside the
    // executable.
    for (const QString &dir : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        if (t->load(file, dir)) {
            QCoreApplication::installTranslator(t);
            installed() = t;
            return true;
        }
    }
    MineLogUtil::log(QStringLiteral("Qt 的中文翻译未找到: ") + file);
    // The slot stays null after a failure, so a later call searches again.
    delete t;
    return false;
}

void QtOwnTexts::uninstall()
{
    if (!installed())
        return;
    QCoreApplication::removeTranslator(installed());
    delete installed();
    installed() = nullptr;
}
