/*
 * Builds the course screen's three printout actions. The estimate and invoice each pair a caption
 * from statusCaption with a callback that turns the course kind and care-plan amount into a
 * PrintChoice for coursePrintout. The third callback opens the estimate window modally over the
 * course screen.
 */
#include "estimates/ui/CourseScreenPrintouts.h"

#include "estimates/CoursePrintouts.h"
#include "estimates/ui/CourseEstimateNewWindow.h"

namespace kest::estimates {

namespace {

claims::CoursePrintout printoutOf(practice::Services &services, int course, Printout kind)
{
    // The lambda holds services by reference, so the Services object must outlive the returned
    // printout; course and kind are copied in.
    return {statusCaption(kind), [&services, course, kind](claims::CourseKind courseKind, Money carePlan) {
                PrintChoice choice;
                choice.course = course;
                choice.printout = kind;
                choice.privateCourse = courseKind == claims::CourseKind::Private;
                choice.carePlan = carePlan;
                return coursePrintout(services, choice);
            }};
}

} // namespace

claims::CoursePrintouts courseScreenPrintouts(practice::Services &services, int course, QWidget *courseScreen)
{
    return {printoutOf(services, course, Printout::Estimate), printoutOf(services, course, Printout::Invoice),
            [&services, course, courseScreen] {
                CourseEstimateNewWindow window(services, course, courseScreen);
                window.exec();
            }};
}

} // namespace kest::estimates
