#pragma once
// The page argument of the print settings hub ("/hd_print_setting"): which printer's settings open.
#include "router/router_arguments.h"
#include "storage/print_storage.h"

class PrintSettingSend : public IParams {
public:
    explicit PrintSettingSend(PrintType type = PrintType::none) : printTtype(type) {}
    PrintType printTtype;
    Json toJson() const override { return Json{{"printTtype", toStd(enumText(printTtype))}}; }
    QString typeName() const override { return QStringLiteral("PrintSettingSend"); }
};
