#pragma once
// Engine services the battle code talks to that live in their own engine modules (physics,
// navigation, animation, cameras, widgets, tweens and the kits). Game headers only hold
// references to them; the .cpp files that use them include the module headers.
#include "platform/scene/Ref.h"

namespace eng {

class Rigidbody;
class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class CharacterController;
struct Collision;
struct RaycastHit;
class NavMeshAgent;
class Camera;
class MeshRenderer;
class Animator;
class ParticleSystem;
class WaypointPath;
class WaypointMover;
class ProjectileLauncher;
class ProjectileDamage;
class HitPoints;
class UIImage;
class UIText;
class UIButton;
class UISlider;
class TweenPosition;
class TweenScale;
class TweenAlpha;
class TweenFOV;
class VirtualJoystick;
class VirtualButton;
class CameraShake;
class Minimap;

}  // namespace eng
