// The root of the interface's attribute objects, a database object without a class of its own
// to make.
#pragma once

#include "kvdbobj.h"
#include "zel_rxclass.h"

class ZelAttribute : public KvDbObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelAttribute);
    ~ZelAttribute() override = default;

protected:
    ZelAttribute() = default;
};
