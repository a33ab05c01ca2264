// Recast and Detour for the web build, from npm's @recast-navigation packages (Recast and Detour built to
// WebAssembly). Loaded before the program starts; JavaScript keeps every Recast object and the C++ side
// (platform/nav/navigation_web.cpp) passes numbers, and geometry as views of its memory taken in each call.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  addRunDependency("recast");
  Promise.all([import("@recast-navigation/core"), import("@recast-navigation/generators")])
    .then(function ([core, generators]) {
      return core.init().then(function () {
        Module["ehNav"] = makeNavigation(core, generators);
        removeRunDependency("recast");
      });
    })
    .catch(function (e) {
      err("escape-house: the walk mesh cannot start: " + e);
      // The doctor cannot walk without it: in the page the game stops here and says so (web/messages.js).
      if (Module["ehFatal"]) {
        Module["ehFatal"]("The game did not arrive whole: the files the doctor finds his way with are " +
          "missing. Reload the page to fetch them again.");
        return;
      }
      removeRunDependency("recast");
    });
});

function makeNavigation(core, generators) {
  var nav = { mesh: null, query: null, crowd: null, agents: [], error: "" };
  var v = function (x, y, z) { return { x: x, y: y, z: z }; };
  var kWalkFlag = 1;
  // A walkable polygon that one search keeps off: the filter takes only polygons with the walk flag.
  var kAvoidedFlag = 2;

  nav.reset = function () {
    if (nav.crowd) nav.crowd.destroy();
    if (nav.query) nav.query.destroy();
    if (nav.mesh) nav.mesh.destroy();
    nav.mesh = nav.query = nav.crowd = null;
    nav.agents = [];
  };

  // c: cs ch slope height climb radius maxEdgeLen tileSize maxNodes maxAgents bmin(3) bmax(3)
  nav.bake = function (positions, indices, c) {
    nav.reset();
    var result = generators.generateTiledNavMesh(positions, indices, {
      cs: c[0], ch: c[1], walkableSlopeAngle: c[2], walkableHeight: c[3], walkableClimb: c[4],
      walkableRadius: c[5], maxEdgeLen: c[6], maxSimplificationError: 1.3, minRegionArea: 8,
      mergeRegionArea: 20, maxVertsPerPoly: 6, detailSampleDist: 6, detailSampleMaxError: 1, tileSize: c[7],
      bounds: [[c[10], c[11], c[12]], [c[13], c[14], c[15]]],
    });
    if (!result.success) {
      nav.error = "walk-mesh bake failed: " + result.error;
      return 0;
    }
    nav.mesh = result.navMesh;
    nav.query = new core.NavMeshQuery(nav.mesh, { maxNodes: c[8] });
    nav.filter = nav.query.defaultFilter;
    nav.filter.includeFlags = kWalkFlag;
    nav.crowd = new core.Crowd(nav.mesh, { maxAgents: c[9], maxAgentRadius: 1.0 });
    return 1;
  };

  nav.nearest = function (p, reach) {
    var r = nav.query.findNearestPoly(p, { halfExtents: reach, filter: nav.filter });
    return r.success && r.nearestRef ? r : null;
  };

  // p: radius height acceleration speed collisionRange optimizationRange separation updateFlags
  nav.params = function (p) {
    return {
      radius: p[0], height: p[1], maxAcceleration: p[2], maxSpeed: p[3], collisionQueryRange: p[4],
      pathOptimizationRange: p[5], separationWeight: p[6], updateFlags: p[7], obstacleAvoidanceType: 0,
      queryFilterType: 0,
    };
  };

  nav.addAgent = function (at, reach, p) {
    var hit = nav.nearest(at, reach);
    if (!hit) return -1;
    var agent = nav.crowd.addAgent(hit.nearestPoint, nav.params(p));
    if (!agent) return -1;
    nav.agents[agent.agentIndex] = agent;
    return agent.agentIndex;
  };

  nav.requestTarget = function (index, to, reach) {
    var hit = nav.nearest(to, reach);
    if (!hit) return 0;
    return nav.crowd.raw.requestMoveTarget(index, hit.nearestRef, core.vec3.toArray(hit.nearestPoint)) ? 1 : 0;
  };

  nav.halt = function (index) {
    var raw = nav.crowd.raw.getEditableAgent(index);
    for (var i = 0; i < 3; ++i) {
      raw.set_vel(i, 0);
      raw.set_dvel(i, 0);
      raw.set_nvel(i, 0);
    }
  };

  // keepOff: points, three numbers each, whose polygons this one search keeps off.
  nav.path = function (from, to, reach, maxPolys, keepOff) {
    var start = nav.nearest(from, reach), end = nav.nearest(to, reach);
    if (!start || !end) return null;
    // The polygons to keep off lose their walk flag for this one search.
    var avoided = [];
    for (var k = 0; k + 2 < keepOff.length; k += 3) {
      var hit = nav.nearest(v(keepOff[k], keepOff[k + 1], keepOff[k + 2]), reach);
      if (hit && hit.nearestRef !== start.nearestRef && hit.nearestRef !== end.nearestRef) {
        nav.mesh.setPolyFlags(hit.nearestRef, kAvoidedFlag);
        avoided.push(hit.nearestRef);
      }
    }
    var found = nav.query.findPath(start.nearestRef, end.nearestRef, start.nearestPoint, end.nearestPoint,
      { filter: nav.filter, maxPathPolys: maxPolys });
    avoided.forEach(function (ref) { nav.mesh.setPolyFlags(ref, kWalkFlag); });
    if (!found.success || found.polys.size === 0 || found.polys.get(found.polys.size - 1) !== end.nearestRef)
      return null;
    var straight = nav.query.findStraightPath(start.nearestPoint, end.nearestPoint, found.polys,
      { maxStraightPathPoints: maxPolys });
    if (!straight.success) return null;
    var out = [];
    for (var i = 0; i < straight.straightPathCount * 3; ++i) out.push(straight.straightPath.get(i));
    return out;
  };

  nav.triangles = function () {
    return core.getNavMeshPositionsAndIndices(nav.mesh);
  };

  nav.v = v;
  return nav;
}
