/*
 * Converts export and import tasks to and from JSON through one field table for each record type.
 * fromJson passes the map to the table's read and toJson passes the record to its write, so both
 * directions share one pairing of key and member. The tables are function-local statics, built on
 * first use and shared by later calls.
 */
#include "api_center/model/other/file_task.h"

namespace {

const RecordFields<ExportTask> &exportFields()
{
    using E = ExportTask;
    // A member of ExportTask without a row here is neither read nor written. The text on the left
    // is the JSON key itself, so changing it changes what both directions exchange.
    static const RecordFields<E> f{
        {"id", &E::id},
        {"file_name", &E::file_name},
        {"file_extension", &E::file_extension},
        {"file_size", &E::file_size},
        {"model_type", &E::model_type},
        {"file_content_type", &E::file_content_type},
        {"file_path", &E::file_path},
        {"task_progress", &E::task_progress},
        {"processing_status", &E::processing_status},
        {"processing_desc", &E::processing_desc},
        {"status", &E::status},
        {"creator", &E::creator},
        {"create_at", &E::create_at},
        {"revise_at", &E::revise_at},
        {"file_generation_time", &E::file_generation_time},
        {"file_desc", &E::file_desc},
    };
    return f;
}

const RecordFields<ImportTask> &importFields()
{
    using I = ImportTask;
    // Initialised once, even when threads make the first call together, which is why the reference
    // returned below can be used without copying the table.
    static const RecordFields<I> f{
        {"id", &I::id},
        {"corp_id", &I::corp_id},
        {"import_file_name", &I::import_file_name},
        {"total_count", &I::total_count},
        {"success_count", &I::success_count},
        {"failed_count", &I::failed_count},
        {"import_status", &I::import_status},
        {"start_at", &I::start_at},
        {"end_at", &I::end_at},
        {"operator_id", &I::operator_id},
        {"operator_name", &I::operator_name},
        {"failed_reason", &I::failed_reason},
        {"task_progress", &I::task_progress},
        {"fail_file_path", &I::fail_file_path},
        {"success_result", &I::success_result},
        {"create_at", &I::create_at},
        {"revise_at", &I::revise_at},
    };
    return f;
}

} // namespace

ExportTask ExportTask::fromJson(const Json &map) { return exportFields().read(map); }
Json ExportTask::toJson(WhatJson what) const { return exportFields().write(*this, what); }

ImportTask ImportTask::fromJson(const Json &map) { return importFields().read(map); }
Json ImportTask::toJson(WhatJson what) const { return importFields().write(*this, what); }
