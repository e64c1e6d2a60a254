/*
 * Loads country code rows from a JSON file, filters them by search text and hands back the chosen
 * code. The file maps each tag to a list of texts; _loadFromText turns every text into a row and
 * keeps the full set in allCCodes. Loading and searching both publish through _updateCCodes, which
 * sorts and flags the rows for showCCodes. A search starts from allCCodes, so a shorter text can
 * bring rows back.
 */
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_set.h"
#include "common/utils/i_pinyin.h"
#include "common/helper_center/process_state.h"
#include "storage/user_storage.h"
#include "ui/component/file_image/i_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

Json ChooseCCodeSendPop::toJson() const { return Json{{"ccode", toStd(ccode)}, {"isNeedStore", isNeedStore}}; }

// isLetterIndex matters only when isChineseFamily is false. curCCode is read once, here; choose
// doesn't update it.
ChooseCCodeLogic::ChooseCCodeLogic()
    : isChineseFamily(ISet::isChineseFamily()),
      isLetterIndex(ISet::isLayoutUserUi2nd() || ISet::languageCode().startsWith(QLatin1String("en_"))),
      curCCode(UserStorage::getCCode())
{
}

namespace {
QString &dataFileForTest()
{
    static QString path;
    return path;
}
} // namespace

void ChooseCCodeLogic::setDataFileForTest(const QString &path)
{
    ProcessState::addReset("ChooseCCodeLogic::dataFile", [] { dataFileForTest().clear(); });
    dataFileForTest() = path;
}

void ChooseCCodeLogic::_loadData()
{
    const QString path = !dataFileForTest().isEmpty()
                             ? dataFileForTest()
                             : IFile::resourcePath(IFile::getProjectFilePath(QStringLiteral("ccode"), IProject1stFolder::data,
                                                                             IFileFormat::json));
    // The logic is the timer's context object, so the read is dropped if the logic is destroyed
    // first.
    QTimer::singleShot(0, this, [this, path] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("ccode.json can't be read: " + f.errorString().toStdString());
        _loadFromText(f.readAll());
    });
}

void ChooseCCodeLogic::_loadFromText(const QByteArray &text)
{
    showCCodes = QList<CCode>{};
    // Text that doesn't parse becomes null and fails the object check below.
    const Json j = parseJson(text).value_or(Json());
    if (!j.is_object())
        throw std::runtime_error("ccode.json is not a JSON object");
    QList<CCode> rows;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_array())
            throw std::runtime_error("ccode.json: \"" + it.key() + "\" is not a list");
        const QString key = QString::fromStdString(it.key());
        for (const Json &entry : it.value()) {
            if (!entry.is_string())
                throw std::runtime_error("ccode.json: an entry of \"" + it.key() + "\" is not a text");
            const QString raw = QString::fromStdString(entry.get<std::string>());
            QString compact = raw;
            compact.remove(QLatin1Char(' '));
            const QString shown = compact.isEmpty() ? compact : iTr(compact);
            // If iTr leaves it unchanged, "China + 86" arrives as "China+86" and gives name
            // "China" and code "+86". Without a plus, first and last are the same piece, which
            // then fills both fields.
            const QStringList pieces = shown.split(QLatin1Char('+'));
            CCode row;
            row.name = pieces.first().trimmed();
            row.code = QStringLiteral("+") + pieces.last().trimmed();
            if (isChineseFamily) {
                row.pinyin = IPinyin::initials(raw);
                row.tag = key;
            } else {
                // "China+86" gives the search text "China86"; with isLetterIndex it becomes
                // "china86" and the tag "C".
                row.pinyin = QString(shown).remove(QLatin1Char('+'));
                row.tag = key;
                if (isLetterIndex) {
                    row.pinyin = row.pinyin.toLower();
                    row.tag = row.pinyin.isEmpty() ? key : row.pinyin.left(1).toUpper();
                }
            }
            rows << row;
        }
    }
    // With no rows the earlier allCCodes stays, though showCCodes was cleared above.
    if (rows.isEmpty())
        return;
    allCCodes = rows;
    _updateCCodes(rows);
}

// Tags B, #, @, A come out as @, A, B, #. The sort is stable, so rows with the same tag keep their
// order. The section flags compare neighbours, so they can only be set after sorting, and a
// filtered list needs them worked out again.
QList<CCode> ChooseCCodeLogic::sorted(QList<CCode> list)
{
    const auto rank = [](const QString &tag) { return tag == QLatin1String("@") ? 0 : tag == QLatin1String("#") ? 2 : 1; };
    std::stable_sort(list.begin(), list.end(), [&](const CCode &a, const CCode &b) {
        const int ra = rank(a.tag), rb = rank(b.tag);
        if (ra != rb)
            return ra < rb;
        return a.tag < b.tag;
    });
    for (int i = 0; i < list.size(); ++i)
        list[i].opensSection = i == 0 || list[i].tag != list[i - 1].tag;
    return list;
}

void ChooseCCodeLogic::_updateCCodes(QList<CCode> list) { showCCodes = sorted(std::move(list)); }

void ChooseCCodeLogic::localSearch(const QString &text)
{
    searchText = text;
    QString key = text;
    if (isChineseFamily) {
        key = IPinyin::initials(text);
    } else {
        static const QRegularExpression plain(QStringLiteral("^[a-zA-Z0-9]+$"));
        if (plain.match(text).hasMatch())
            key = text.toLower();
    }
    // An empty key is contained in every row's text and so lists all rows.
    QList<CCode> hits;
    for (const CCode &row : allCCodes)
        if (row.pinyin.contains(key))
            hits << row;
    _updateCCodes(hits);
}

QStringList ChooseCCodeLogic::indexTags() const
{
    QStringList tags;
    for (const CCode &row : showCCodes())
        if (!tags.contains(row.tag))
            tags << row.tag;
    return tags;
}

PopArguments ChooseCCodeLogic::choose(const CCode &row, bool isNeedStore)
{
    QString code = row.code;
    if (code.startsWith(QLatin1Char('+')))
        code.remove(0, 1);
    // The code is stored without its plus, as "86", and before onChoose runs, so the callback can
    // already rely on it.
    if (isNeedStore)
        UserStorage::saveCCode(code);
    PopArguments result = PopArguments::make(std::make_shared<ChooseCCodeSendPop>(code, true));
    if (onChoose)
        onChoose(result);
    return result;
}
