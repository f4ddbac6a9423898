#pragma once
// Navigation agents: move their object along mesh paths, steering around each other.
// Agents advance once per frame after Update (the Animate phase) on scaled time, so they
// stand still at time scale 0.
//
// Paths are planned at once: after SetDestination, pathPending() is false and pathStatus()
// tells whether the destination can be reached (partial paths end at the reachable point
// nearest to it). An agent avoids the agents that are at least as important as itself:
// lower avoidancePriority values are more important (0..99, default 50); a more important
// agent keeps its way and the other one steps aside.
//
// Moving the object's transform by hand places the agent there (as a warp that keeps the
// destination).
//
// Template data, "components": {"navAgent": {"radius", "height", "speed", "acceleration",
//   "angularSpeed", "stoppingDistance", "priority", "baseOffset", "enabled"}}
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMesh.h"
#include "engine/resources/Templates.h"

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    ZARN_BEHAVIOUR(NavMeshAgent)
    NavMeshAgent();
    ~NavMeshAgent() override;

    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;          // units per second
    float acceleration = 8.0f;   // units per second squared
    float angularSpeed = 120.0f; // degrees per second, when it turns the object
    float stoppingDistance = 0;
    float baseOffset = 0;        // the object stands this far above the mesh
    int avoidancePriority = 50;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = NavMesh::AllAreas;

    // Plans a path to the destination. False when the agent is disabled or not on the
    // mesh, or no mesh point lies near the destination (the old path is dropped then).
    bool SetDestination(Vector3 target);
    // Places the agent (at once) on the mesh point nearest pos and drops its path.
    bool Warp(Vector3 pos);
    void ResetPath();
    void Stop() { SetIsStopped(true); }
    void Resume() { SetIsStopped(false); }
    bool isStopped() const { return m_stopped; }
    void SetIsStopped(bool s) { m_stopped = s; }

    bool pathPending() const { return false; }
    bool hasPath() const { return m_hasPath; }
    NavMeshPathStatus pathStatus() const { return m_status; }
    // The current path from the agent's position: its corners and status.
    NavMeshPath path() const;
    // Plans a path from the agent's position without following it.
    bool CalculatePath(Vector3 target, NavMeshPath& out) const;
    Vector3 destination() const { return m_destination; }
    // Distance left along the path (0 without one).
    float remainingDistance() const;
    Vector3 steeringTarget() const { return m_steeringTarget; }
    Vector3 velocity() const { return m_velocity; }
    void SetVelocity(Vector3 v) { m_velocity = {v.x, 0, v.z}; }
    Vector3 desiredVelocity() const { return m_desiredVelocity; }
    // Where the agent is on the mesh (the object's transform follows it).
    Vector3 nextPosition() const { return m_position; }
    bool isOnNavMesh() const;

    // The whole crowd, one step (the Animate hook).
    static void UpdateAll(float dt);
    static void Install();
    static size_t ActiveCount();

    struct Impl;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct Crowd;
    bool Place(Vector3 pos, bool keepPath);
    bool Replan();
    std::unique_ptr<Impl> m_impl;
    bool m_stopped = false;
    bool m_hasPath = false;
    NavMeshPathStatus m_status = NavMeshPathStatus::PathInvalid;
    Vector3 m_destination;
    Vector3 m_position;        // on the mesh
    Vector3 m_written;         // the transform position this agent last wrote
    Vector3 m_velocity;
    Vector3 m_desiredVelocity;
    Vector3 m_steeringTarget;
    size_t m_slot = 0;
};

}  // namespace engine
