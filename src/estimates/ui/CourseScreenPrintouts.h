#pragma once

#include "claims/ui/CourseEstimatesWindow.h"

class QWidget;

namespace kest::practice { struct Services; }

namespace kest::estimates {

// What the course screen (`Course_Estimates`) prints for its course: the
// estimate and the invoice of the whole course, in the layout its kind and
// items call for, and the estimate screen it opens over itself.
claims::CoursePrintouts courseScreenPrintouts(practice::Services &services, int course, QWidget *courseScreen);

} // namespace kest::estimates
