#pragma once
// Export and import tasks of the cloud's file centre.
#include "api_center/model/record_fields.h"

struct ExportTask {
    int64_t id = 0;
    QString file_name{};
    QString file_extension{};
    int64_t file_size = 0;
    int64_t model_type = 0; // the kind of export
    int64_t file_content_type = 0;
    QString file_path{}; // empty until the file is ready
    int64_t task_progress = 0; // percent
    int64_t processing_status = 0; // 3: failed
    QString processing_desc{}; // why it failed
    int64_t status = 0;
    QString creator{};
    QString create_at{};
    QString revise_at{};
    QString file_generation_time{};
    QString file_desc{};

    static ExportTask fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct ImportTask {
    int64_t id = 0;
    int64_t corp_id = 0;
    QString import_file_name{};
    int64_t total_count = 0;
    int64_t success_count = 0;
    int64_t failed_count = 0;
    int64_t import_status = 0;
    QString start_at{};
    QString end_at{};
    int64_t operator_id = 0;
    QString operator_name{};
    QString failed_reason{};
    int64_t task_progress = 0;
    QString fail_file_path{}; // the failed rows, empty when none
    QString success_result{};
    QString create_at{};
    QString revise_at{};

    static ImportTask fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};
