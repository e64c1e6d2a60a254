#pragma once
// The country and region code chooser: rows of "assets/data/ccode.json", searched by pinyin
// initials (Chinese interface) or by name and digits.
#include "router/router_arguments.h"
#include "ui/component/picker/address/c_code.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <functional>

// Argument of the chooser and payload of its result.
class ChooseCCodeSendPop : public IParams {
public:
    ChooseCCodeSendPop(QString ccode = QString(), bool isNeedStore = false)
        : ccode(std::move(ccode)), isNeedStore(isNeedStore) {}
    QString ccode;
    bool isNeedStore = false;
    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("ChooseCCodeSendPop"); }
};

class ChooseCCodeLogic : public BaseController {
    Q_OBJECT
public:
    ChooseCCodeLogic();

    Rx<QList<CCode>> showCCodes;
    QList<CCode> allCCodes;
    QString searchText;
    bool isChineseFamily;
    bool isLetterIndex;
    Rx<QString> curCCode;
    std::function<void(const PopArguments &)> onChoose;

    void initConstant() override { _loadData(); }
    // Reads the file once the event loop runs again (the list stays empty until then) and builds
    // the rows; a file that can't be read or is not an object of lists of texts throws from there,
    // so the program's guarded handler logs it, and no row is published.
    void _loadData();
    // Builds and publishes the rows from the file's text; throws on a text of the wrong shape.
    void _loadFromText(const QByteArray &text);
    // Test seam: the file _loadData reads instead of the shipped one (empty restores it).
    static void setDataFileForTest(const QString &path);
    void localSearch(const QString &text);
    void _updateCCodes(QList<CCode> list);
    // The tags of the rows on screen, in order of first appearance.
    QStringList indexTags() const;

    // Sort by tag ("@" first, "#" last) and set the section flags.
    static QList<CCode> sorted(QList<CCode> list);
    // The result of choosing a row; stores the code when asked.
    PopArguments choose(const CCode &row, bool isNeedStore);
};
