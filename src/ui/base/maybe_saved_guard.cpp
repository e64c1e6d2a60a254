#include "ui/base/maybe_saved_guard.h"

#include "common/utils/mine_log_util.h"

bool MaybeSavedGuard::failed(BackCode code)
{
    if (!mayHaveBeenDone(code))
        return false;
    MineLogUtil::log(QStringLiteral("提交没有收到应答，") + _kind + QStringLiteral("可能已保存"));
    _open = true;
    return true;
}

void MaybeSavedGuard::post(const Ask &ask, const std::function<void()> &send) const
{
    if (!_open) {
        send();
        return;
    }
    if (!ask)
        return;
    ask(questionTitle(), question(), [send] {
        MineLogUtil::log(QStringLiteral("确认再次提交可能已保存的单据"));
        send();
    });
}

QString MaybeSavedGuard::text() const
{
    return QStringLiteral("未收到云端应答，") + _kind + QStringLiteral("可能已保存，请先到「") + _where + QStringLiteral("」中查看");
}

QString MaybeSavedGuard::question() const
{
    return QStringLiteral("上次提交没有收到云端应答，这笔") + _kind + QStringLiteral("可能已经保存。请先到「") + _where +
           QStringLiteral("」中查看，确认没有再提交，否则会重复。");
}
