/*
 * Writes the new value's name and its attribute id as one object.
 */
#include "api_center/model/product/add_spec_request.h"

Json AddSpecRequest::toJson() const
{
    Json out = Json::object();
    out["name"] = toStd(name);
    out["spec_id"] = spec_id;
    return out;
}
