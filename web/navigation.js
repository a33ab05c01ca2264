// Recast and Detour for the web build, from npm's @recast-navigation packages (Recast and Detour built to
// WebAssembly). Loaded before the program starts; JavaScript keeps every Recast object and the C++ side
// (platform/nav/navigation_web.cpp) passes numbers, and geometry as views of its memory taken in each call.

// Started as this script runs, so that Recast's download and compiling go on beside the program's own; the
// program waits for it before it starts. Settles with the navigation, or with why it cannot start.
var recastStarting = Promise.all([import("@recast-navigation/core"), import("@recast-navigation/generators")])
  .then(function ([core, generators]) {
    return core.init().then(function () {
      return { nav: makeNavigation(core, generators) };
    });
  })
  .catch(function (e) {
    return { error: e };
  });
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  addRunDependency("recast");
  recastStarting.then(function (started) {
    if (started.nav) {
      Module["ehNav"] = started.nav;
      removeRunDependency("recast");
      return;
    }
    err("escape-house: the walk mesh cannot start: " + started.error);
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
  // A walkable polygon that searches keep off while it is avoided: the filter takes only polygons with the walk
  // flag.
  var kAvoidedFlag = 2;

  nav.reset = function () {
    if (nav.crowd) nav.crowd.destroy();
    if (nav.query) nav.query.destroy();
    if (nav.mesh) nav.mesh.destroy();
    nav.mesh = nav.query = nav.crowd = null;
    nav.agents = [];
  };

  // c: cs ch slope height climb radius maxEdgeLen tileSize maxNodes maxAgents bmin(3) bmax(3)
  // maxSimplificationError minRegionSize mergeRegionSize maxVertsPerPoly detailSampleCells detailSampleError
  // maxAgentRadius, as platform/nav/bake_plan.h gives them (the generator squares the region sizes and scales
  // the detail settings by the cell size and height).
  nav.bake = function (positions, indices, c) {
    nav.reset();
    var result = generators.generateTiledNavMesh(positions, indices, {
      cs: c[0], ch: c[1], walkableSlopeAngle: c[2], walkableHeight: c[3], walkableClimb: c[4],
      walkableRadius: c[5], maxEdgeLen: c[6], maxSimplificationError: c[16], minRegionArea: c[17],
      mergeRegionArea: c[18], maxVertsPerPoly: c[19], detailSampleDist: c[20], detailSampleMaxError: c[21],
      tileSize: c[7], bounds: [[c[10], c[11], c[12]], [c[13], c[14], c[15]]],
    });
    if (!result.success) {
      nav.error = "walk-mesh bake failed: " + result.error;
      return 0;
    }
    nav.mesh = result.navMesh;
    nav.query = new core.NavMeshQuery(nav.mesh, { maxNodes: c[8] });
    nav.filter = nav.query.defaultFilter;
    nav.filter.includeFlags = kWalkFlag;
    nav.crowd = new core.Crowd(nav.mesh, { maxAgents: c[9], maxAgentRadius: c[22] });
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

  nav.addAgent = function (at, p) {
    var agent = nav.crowd.addAgent(at, nav.params(p));
    if (!agent) return -1;
    nav.agents[agent.agentIndex] = agent;
    return agent.agentIndex;
  };

  nav.setAvoided = function (ref, avoided) {
    nav.mesh.setPolyFlags(ref, avoided ? kAvoidedFlag : kWalkFlag);
  };

  nav.halt = function (index) {
    var raw = nav.crowd.raw.getEditableAgent(index);
    for (var i = 0; i < 3; ++i) {
      raw.set_vel(i, 0);
      raw.set_dvel(i, 0);
      raw.set_nvel(i, 0);
    }
  };

  nav.path = function (startRef, from, endRef, to, maxPolys) {
    var found = nav.query.findPath(startRef, endRef, from, to, { filter: nav.filter, maxPathPolys: maxPolys });
    if (!found.success || found.polys.size === 0 || found.polys.get(found.polys.size - 1) !== endRef) return null;
    var straight = nav.query.findStraightPath(from, to, found.polys, { maxStraightPathPoints: maxPolys });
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
