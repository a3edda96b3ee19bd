#pragma once

// All cell delegates and models of the manager's tables.
#include "app/mysortfilterproxymodel.h"
#include "app/ui/readonlydelegate.h"
#include "app/ui/userdelegate.h"
#include "app/ui/yxcheckboxdeletate.h"
#include "app/ui/yxlineeditdeletate.h"
#include "app/yxstandarditemmodel.h"
