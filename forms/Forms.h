// Everything a window program on this layer needs.
#pragma once

#include "Application.h"
#include "Bevel.h"
#include "Button.h"
#include "Edit.h"
#include "Form.h"
#include "FormDescription.h"
#include "Label.h"
#include "Memo.h"
#include "Menu.h"
#include "Types.h"
