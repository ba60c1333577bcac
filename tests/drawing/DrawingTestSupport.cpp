/*
 * Fills a caller's list with a fixed series of elements, from plain lines to a confirmed
 * attribute, so that tests needing varied content share the same geometry, properties and order.
 */
#include "DrawingTestSupport.h"

#include "drawing/element/ElementPayloads.h"

void FillSampleElements(CDDKCurves& list)
{
    CElement* line = list.AddNew();
    line->SetLine(0.1, 0.2, 10.3, 5.7);
    // Taking the curve out and putting it back is the way to state the kind; the same two-point
    // geometry serves below for a construction line and a ray.
    line->SetCurve(line->DetachCurve(), false, ELEM_LINE);

    CElement* xline = list.AddNew();
    xline->SetLine(1, 1, 2, 3);
    xline->SetCurve(xline->DetachCurve(), false, ELEM_XLINE);

    CElement* ray = list.AddNew();
    ray->SetLine(-1, 1, 2, -3);
    ray->SetCurve(ray->DetachCurve(), false, ELEM_RAY);

    CElement* arc = list.AddNew();
    arc->SetArcFromPoints(10, 0, 0, 0, 0, 10, nullptr, nullptr, nullptr);

    CElement* circle = list.AddNew();
    circle->SetCircle(0.1, 0.3, 1.7);

    CElement* poly = list.AddNew();
    poly->AddVertex(0, 0);
    poly->AddVertex(5, 0);
    // A half circle of radius 2.5 about (5, 2.5). It starts at the last vertex, so the outline has
    // no gap.
    poly->AppendArc3(5, 0, 7.5, 2.5, 5, 5);
    poly->AddVertex(0, 5);
    poly->AddVertex(0, 0);
    poly->SetCurve(poly->DetachCurve(), false, ELEM_POLYLINE);
    poly->SetColor(3);
    poly->SetLayer(0);
    poly->SetLineTypeScale(2.5f);

    CElement* ellipse = list.AddNew();
    ellipse->SetEllipse(1.1, 2.2, 4.3, 1.7, 0.3);

    CElement* ellipticalArc = list.AddNew();
    ellipticalArc->SetEllipticalArc(-3, 4, 5, 2, 0.7, 0.5, 2.5, true, true);

    CElement* attribute = list.AddNew();
    CAttributeDescriptor d;
    d.tag = "PART";
    d.prompt = "Part number";
    d.value = "Ä-42";
    d.constant = 1;
    d.valueType = 1;
    d.maxLength = 8;
    d.firstPoint = {3, 4, 1};
    d.angle = 0.25;
    d.length = 12;
    d.textHeight = 2.5;
    d.alignment = 2;
    attribute->SetAttribute(d);
    // Set after SetAttribute, so the text box has to be computed again once the fields are in
    // place.
    attribute->GetAttributeData()->confirmed = 1;
    attribute->GetAttributeData()->option2 = 9;
    // Confirmed, it shows its value: the frame is the value's text box.
    attribute->RecalcTextBox();
}
