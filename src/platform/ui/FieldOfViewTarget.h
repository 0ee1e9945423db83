#pragma once
// Implemented by a component with a field of view (the camera) so that a field-of-view tween
// can drive it.
namespace eng {

class FieldOfViewTarget {
  public:
    // Implementers are deleted through their own type.
    virtual ~FieldOfViewTarget() = default;
    // Vertical field of view in degrees.
    virtual float fieldOfView() const = 0;
    // Sets the vertical field of view in degrees.
    virtual void setFieldOfView(float degrees) = 0;
};

}  // namespace eng
