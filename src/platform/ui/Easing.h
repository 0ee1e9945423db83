#pragma once
// Easing curves: progress 0..1 in, shaped progress out (0 at 0 and 1 at 1; back and elastic
// curves overshoot on the way).
namespace eng {

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, BackOut, ElasticOut, BounceOut };

// Shaped progress of t (clamped to 0..1) along a curve.
float applyEase(Ease ease, float t);

}  // namespace eng
