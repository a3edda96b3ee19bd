#pragma once

// All cell delegates and models of the manager's tables.
#include "mysortfilterproxymodel.h"
#include "readonlydelegate.h"
#include "userdelegate.h"
#include "yxcheckboxdeletate.h"
#include "yxlineeditdeletate.h"
#include "yxstandarditemmodel.h"
