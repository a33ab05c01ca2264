#include "platform/render/renderer.h"

// The GL header first: libepoxy's must come before anything else that declares GL.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/gl.h"
#include "platform/render/meshes.h"
#include "platform/render/mip_chain.h"
#include "platform/render/model.h"
#include "platform/render/occlusion_map.h"
#include "platform/render/scene_view.h"
#include "platform/render/shaders.h"
#include "platform/render/world_letters.h"

namespace eh {

namespace {

// How fast the dark swallows what is far away, per unit of distance.
constexpr float kFogDensity = 0.07f;

// One model as the vertex shader reads it, four attributes.
struct Instance {
    float place[4];     // world position, a per-object seed for the patterns
    float rotation[4];  // quaternion x y z w
    float scale[3];
    float colour[4];
};
constexpr std::array<int, 4> kInstanceSizes{4, 4, 3, 4};
constexpr std::array<std::size_t, 4> kInstanceOffsets{offsetof(Instance, place), offsetof(Instance, rotation),
                                                      offsetof(Instance, scale), offsetof(Instance, colour)};

constexpr int kMaterialCount = static_cast<int>(Material::kGlass) + 1;

// Matte materials are lit at the corners of their meshes: a software renderer's frame is nearly all pixel
// shading, and a lamp's light changes slowly across a wall. The shiny ones keep their highlights.
bool litAtCorners(int material) {
    auto m = static_cast<Material>(material);
    return m != Material::kTiles && m != Material::kMetal && m != Material::kGlass;
}

// The largest side of a mesh cell those materials are lit on: small enough that a lamp's falloff still
// looks smooth, large enough that a software renderer is not swamped with triangles (half a metre
// took it a third longer over the frame).
constexpr float kLightCell = 1.0f;
constexpr int kMostCells = 64;

int cellsAlong(float size) {
    return std::clamp(static_cast<int>(std::ceil(std::abs(size) / kLightCell - 0.01f)), 1, kMostCells);
}

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei count = 0;
    Shape shape = Shape::kBox;
};

struct Uniforms {
    GLint view_projection = -1;
    GLint capsule = -1;
    GLint eye = -1;
    GLint ambient = -1;
    GLint light_place = -1;
    GLint light_colour = -1;
    GLint fog = -1;
    GLint atlas = -1;

    static Uniforms of(GLuint program) {
        auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
        return {at("uViewProjection"), at("uCapsule"),     at("uEye"), at("uAmbient"),
                at("uLightPlace"),     at("uLightColour"), at("uFog"), at("uAtlas")};
    }
};

float part(const std::vector<float>& v, std::size_t i, float fallback) {
    return i < v.size() ? std::clamp(v[i], 0.0f, 1.0f) : fallback;
}

void* offset(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// Models sorted for drawing by material, then mesh; reused every frame so that drawing allocates nothing once
// it has warmed up.
struct Batches {
    std::array<std::vector<std::vector<Instance>>, kMaterialCount> models;
    std::array<std::vector<std::size_t>, kMaterialCount> first;
    std::vector<Instance> all;
    // The solid batches in the order they are drawn.
    struct BatchAt {
        float distance;
        int material;
        std::size_t mesh;
    };
    std::vector<BatchAt> order;

    void clear() {
        for (auto& by_mesh : models)
            for (auto& list : by_mesh) list.clear();
    }
    bool empty() const {
        return std::all_of(models.begin(), models.end(), [](auto& by_mesh) {
            return std::all_of(by_mesh.begin(), by_mesh.end(), [](auto& list) { return list.empty(); });
        });
    }
};

struct ShownModel {
    std::size_t index;  // in the scene's objects
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Material material;
    Shape shape;
    const Model* model;
    // Below the camera: drawn over the world, never hidden by it.
    bool held;
};

// Solid boxes big enough to be worth drawing into the occlusion map: walls, floors, doors, furniture.
// Glass lets the room show through.
bool hidesWhatIsBehind(const ShownModel& m) {
    constexpr float kSide = 0.3f;
    Vec3 s = m.scale;
    int big_sides = (s.x >= kSide) + (s.y >= kSide) + (s.z >= kSide);
    return m.shape == Shape::kBox && m.material != Material::kGlass && big_sides >= 2;
}

}  // namespace

struct Renderer::Gl {
    // One program a material, so that each pixel runs only its own material's pattern: a software renderer
    // would run every branch of a shared one.
    std::array<GLuint, kMaterialCount> model_programs{};
    std::array<Uniforms, kMaterialCount> model_uniforms;
    GLuint text_program = 0;
    Uniforms text_uniforms;
    // The materials' programs, then the letters': [0, checked) are ready, [checked, asked) with the driver.
    static constexpr int kPrograms = kMaterialCount + 1;
    std::array<PendingProgram, kPrograms> pending;
    int asked = 0;
    int checked = 0;
    // The unit shapes by Shape, then the boxes and planes cut into cells, made as models need them.
    std::vector<GpuMesh> meshes;
    std::map<std::array<int, 4>, std::size_t> cut_meshes;
    GLuint instances = 0;
    GLuint text_vao = 0;
    GLuint text_vertices = 0;
    GLuint atlas = 0;
    const void* atlas_pixels = nullptr;

    Batches world, held;
    // The models to draw this frame, before the hidden ones are left out.
    std::vector<ShownModel> shown;
    OcclusionMap occlusion;
    bool leave_out_hidden = true;
    Stats stats;

    ~Gl() {
        for (auto& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        glDeleteBuffers(1, &instances);
        glDeleteVertexArrays(1, &text_vao);
        glDeleteBuffers(1, &text_vertices);
        glDeleteTextures(1, &atlas);
        for (GLuint p : model_programs) glDeleteProgram(p);
        glDeleteProgram(text_program);
        for (int i = checked; i < asked; ++i) dropProgram(pending[i]);
    }

    void build();
    // The program of a material, or with kMaterialCount the letters'.
    PendingProgram startProgram(int i) const;
    void take(int i);
    bool compileSome();
    void compileAll();
    std::size_t upload(const Mesh& mesh, Shape shape);
    // The mesh a model of this material, shape and size is drawn with.
    std::size_t meshFor(int material, Shape shape, Vec3 size);
    // Our own copy of the letters' atlas, made again when its pixels change.
    void uploadAtlas(const WorldLetters& letters);
    void setLighting(const Uniforms& u, const View& view, const Scene& scene,
                     const std::vector<PointLight>& lights) const;
    void drawModels(Batches& batches, const View& view, const Scene& scene,
                    const std::vector<PointLight>& lights);
    void drawText(const WorldLetters& letters, const Uniforms& u);
};

PendingProgram Renderer::Gl::startProgram(int i) const {
    if (i == kMaterialCount)
        return eh::startProgram({shaders::kTextVertex}, {shaders::kLighting, shaders::kTextFragment});
    std::string defines = "#define MATERIAL " + std::to_string(i) + "\n";
    if (litAtCorners(i)) defines += "#define VERTEX_LIGHT\n";
    return eh::startProgram({defines, shaders::kLighting, shaders::kModelVertex},
                            {defines, shaders::kLighting, shaders::kPatterns, shaders::kModelFragment});
}

void Renderer::Gl::take(int i) {
    // Emptied first: a program that fails is gone, and must not be dropped again.
    GLuint program = finishProgram(std::exchange(pending[i], {}));
    if (i == kMaterialCount) {
        text_program = program;
        text_uniforms = Uniforms::of(program);
    } else {
        model_programs[i] = program;
        model_uniforms[i] = Uniforms::of(program);
    }
}

bool Renderer::Gl::compileSome() {
    // Every program is asked for at once, and taken from the next time on: a driver that works beside the
    // game (a browser's GPU process) has had a frame's time for them by then. One that says when each is
    // done has those taken; of any other, one at a time, as taking it may wait.
    if (checked == kPrograms) return true;
    if (asked < kPrograms) {
        for (; asked < kPrograms; ++asked) pending[asked] = startProgram(asked);
        return false;
    }
    bool says = compilesBeside();
    for (int taken = 0; checked < kPrograms && (says ? programDone(pending[checked]) : taken < 1); ++taken)
        take(checked++);
    return checked == kPrograms;
}

void Renderer::Gl::compileAll() {
    for (; asked < kPrograms; ++asked) pending[asked] = startProgram(asked);
    for (; checked < asked; ++checked) take(checked);
}

void Renderer::Gl::build() {
    glGenBuffers(1, &instances);
    for (int s = 0; s < kShapeCount; ++s) upload(unitMesh(static_cast<Shape>(s)), static_cast<Shape>(s));
    glGenVertexArrays(1, &text_vao);

    glBindVertexArray(text_vao);
    glGenBuffers(1, &text_vertices);
    glBindBuffer(GL_ARRAY_BUFFER, text_vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                          offset(offsetof(TextVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), offset(offsetof(TextVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex), offset(offsetof(TextVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex), offset(offsetof(TextVertex, normal)));
    glBindVertexArray(0);
}

std::size_t Renderer::Gl::upload(const Mesh& mesh, Shape shape) {
    GpuMesh m;
    m.shape = shape;
    m.count = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // The per-model attributes; where they start is set at each draw.
    for (GLuint a = 2; a < 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    meshes.push_back(m);
    for (Batches* b : {&world, &held})
        for (auto& by_mesh : b->models) by_mesh.resize(meshes.size());
    return meshes.size() - 1;
}

std::size_t Renderer::Gl::meshFor(int material, Shape shape, Vec3 size) {
    if (!litAtCorners(material) || (shape != Shape::kBox && shape != Shape::kPlane))
        return static_cast<std::size_t>(shape);
    std::array<int, 4> key{static_cast<int>(shape), cellsAlong(size.x),
                           shape == Shape::kBox ? cellsAlong(size.y) : 1, cellsAlong(size.z)};
    if (key[1] * key[2] * key[3] == 1) return static_cast<std::size_t>(shape);
    auto found = cut_meshes.find(key);
    if (found != cut_meshes.end()) return found->second;
    std::size_t id = upload(unitMesh(shape, {key[1], key[2], key[3]}), shape);
    cut_meshes.emplace(key, id);
    return id;
}

void Renderer::Gl::uploadAtlas(const WorldLetters& letters) {
    const unsigned char* pixels = letters.atlas;
    int w = letters.atlas_width, h = letters.atlas_height;
    if (pixels != atlas_pixels) {
        // A copy of the atlas of our own, with mipmaps so distant text does not sparkle.
        if (!atlas) glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The filters before the pixels: set after them, Mesa's software renderer ends up holding the texture
        // twice (1 MB more).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // Made here rather than by glGenerateMipmap, for which a software driver compiles shaders of its own
        // and keeps them (Mesa's llvmpipe: 2.5 MB).
        std::vector<MipLevel> levels = mipChain({pixels, static_cast<std::size_t>(w) * h}, w, h);
        for (std::size_t i = 0; i < levels.size(); ++i)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_R8, levels[i].width, levels[i].height,
                         0, GL_RED, GL_UNSIGNED_BYTE, levels[i].texels.data());
        atlas_pixels = pixels;
    }
}

void Renderer::Gl::setLighting(const Uniforms& u, const View& view, const Scene& scene,
                               const std::vector<PointLight>& lights) const {
    glm::mat4 view_projection = view.projection * view.view;
    glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, &view_projection[0][0]);
    glUniform3f(u.eye, view.eye.x, view.eye.y, view.eye.z);
    glUniform1f(u.ambient, std::max(scene.ambientLight(), 0.0f));
    glUniform1f(u.fog, kFogDensity);
    std::array<float, 4 * kMaxLights> place{};
    std::array<float, 3 * kMaxLights> colour{};
    for (std::size_t i = 0; i < lights.size() && i < kMaxLights; ++i) {
        const PointLight& l = lights[i];
        std::copy_n(&l.position.x, 3, &place[4 * i]);
        place[4 * i + 3] = 1.0f / (l.range * l.range);
        std::copy_n(&l.colour.x, 3, &colour[3 * i]);
    }
    glUniform4fv(u.light_place, kMaxLights, place.data());
    glUniform3fv(u.light_colour, kMaxLights, colour.data());
}

void Renderer::Gl::drawModels(Batches& batches, const View& view, const Scene& scene,
                              const std::vector<PointLight>& lights) {
    auto& models = batches.models;
    auto& first = batches.first;
    auto& all = batches.all;
    auto& order = batches.order;
    // Squared: the order is the same without a square root in every comparison.
    auto distance = [&](const Instance& i) {
        Vec3 d = Vec3{i.place[0], i.place[1], i.place[2]} - view.eye;
        return glm::dot(d, d);
    };
    // Solid models nearest first, so that fewer hidden pixels are shaded; glass is blended, so it goes from
    // the back to the front.
    for (int m = 0; m < kMaterialCount; ++m)
        for (auto& list : models[m])
            std::sort(list.begin(), list.end(), [&](const Instance& a, const Instance& b) {
                return static_cast<Material>(m) == Material::kGlass ? distance(a) > distance(b)
                                                                    : distance(a) < distance(b);
            });
    all.clear();
    for (int m = 0; m < kMaterialCount; ++m) {
        first[m].resize(meshes.size());
        for (std::size_t s = 0; s < meshes.size(); ++s) {
            first[m][s] = all.size();
            all.insert(all.end(), models[m][s].begin(), models[m][s].end());
        }
    }
    if (all.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // A fresh store each frame, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(all.size() * sizeof(Instance)), all.data());

    auto batch = [&](const Uniforms& u, int m, std::size_t s) {
        std::size_t count = models[m][s].size();
        if (count == 0) return;
        GpuMesh& mesh = meshes[s];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(2 + a, kInstanceSizes[a], GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  offset(first[m][s] * sizeof(Instance) + kInstanceOffsets[a]));
        glUniform1i(u.capsule, mesh.shape == Shape::kCapsule ? 1 : 0);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(count));
        ++stats.draw_calls;
    };
    constexpr int kGlass = static_cast<int>(Material::kGlass);
    // The solid batches too go nearest first, each by its nearest model, so that the walls in front are
    // shaded before what they hide and the depth test throws the rest away before it is shaded.
    order.clear();
    for (int m = 0; m < kGlass; ++m)
        for (std::size_t s = 0; s < meshes.size(); ++s)
            if (!models[m][s].empty()) order.push_back({distance(models[m][s].front()), m, s});
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    // A program keeps its uniforms: each is given the frame's once.
    for (int m = 0; m < kMaterialCount; ++m) {
        glUseProgram(model_programs[m]);
        setLighting(model_uniforms[m], view, scene, lights);
    }
    int in_use = kGlass;
    for (const auto& b : order) {
        if (b.material != in_use) glUseProgram(model_programs[b.material]);
        in_use = b.material;
        batch(model_uniforms[b.material], b.material, b.mesh);
        // A software renderer shades nothing until it is handed the commands: given the nearest batch at
        // once, its drawing threads start on the biggest surfaces while this thread prepares the rest.
        if (&b == &order.front()) glFlush();
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(model_programs[kGlass]);
    for (std::size_t s = 0; s < meshes.size(); ++s) batch(model_uniforms[kGlass], kGlass, s);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Gl::drawText(const WorldLetters& letters, const Uniforms& u) {
    stats.labels = letters.labels;
    const auto& text = letters.vertices;
    if (text.empty() || !letters.atlas || letters.atlas_width <= 0 || letters.atlas_height <= 0) return;
    uploadAtlas(letters);
    glBindVertexArray(text_vao);
    glBindBuffer(GL_ARRAY_BUFFER, text_vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(text.size() * sizeof(TextVertex)), text.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glUniform1i(u.atlas, 0);
    // Letters lie on the paper they are written on: pulled towards the eye a little, readable from both
    // sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(text.size()));
    ++stats.draw_calls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

Renderer::Renderer() : gl_(std::make_unique<Gl>()) {
    gl_->build();
}

Renderer::~Renderer() = default;

void Renderer::rebuild() {
    bool leave_out_hidden = gl_->leave_out_hidden;
    gl_ = std::make_unique<Gl>();
    gl_->leave_out_hidden = leave_out_hidden;
    gl_->build();
    gl_->compileAll();
}

bool Renderer::compileSome() {
    return gl_->compileSome();
}

void Renderer::compileAll() {
    gl_->compileAll();
}

void Renderer::leaveOutHidden(bool on) {
    gl_->leave_out_hidden = on;
}

const Renderer::Stats& Renderer::stats() const {
    return gl_->stats;
}

void Renderer::draw(const Scene& scene, int width, int height, double time, const WorldLetters& letters) {
    Gl& g = *gl_;
    g.stats = {};
    if (width <= 0 || height <= 0) return;
    auto view = cameraView(scene, static_cast<float>(width) / static_cast<float>(height));
    if (!view) return;
    g.compileAll();
    g.stats.camera = true;
    const SceneObject& eye = activeCamera(scene)->object();

    g.world.clear();
    g.held.clear();
    g.shown.clear();
    const auto& objects = scene.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& o = *objects[i];
        auto* model = o.get<Model>();
        if (!model || !o.activeInHierarchy()) continue;
        g.shown.push_back({i, o.position(), o.rotation(), o.scale(), materialNamed(model->material),
                           shapeNamed(model->shape), model, isBelow(o, eye)});
        g.stats.held += g.shown.back().held;
    }
    g.stats.models = static_cast<int>(g.shown.size());
    if (g.leave_out_hidden) {
        g.occlusion.begin(view->projection * view->view, view->eye, width, height);
        for (const ShownModel& m : g.shown)
            if (!m.held && hidesWhatIsBehind(m)) g.occlusion.addBox(m.position, m.rotation, m.scale);
    }
    for (const ShownModel& m : g.shown) {
        // Every shape lies within the box of its scale.
        if (g.leave_out_hidden && !m.held && !g.occlusion.mayBeSeen(m.position, m.rotation, m.scale)) {
            ++g.stats.hidden;
            continue;
        }
        Vec3 p = m.position;
        Quat q = m.rotation;
        Vec3 s = m.scale;
        const std::vector<float>& colour = m.model->colour;
        // Golden-ratio steps spread the seeds evenly whatever the number of objects.
        float seed = std::fmod(static_cast<float>(m.index) * 0.6180339f, 1.0f);
        Instance in{{p.x, p.y, p.z, seed},
                    {q.x, q.y, q.z, q.w},
                    {s.x, s.y, s.z},
                    {part(colour, 0, 0.8f), part(colour, 1, 0.8f), part(colour, 2, 0.8f), 1.0f}};
        auto material = static_cast<int>(m.material);
        std::size_t mesh = g.meshFor(material, m.shape, s);
        (m.held ? g.held : g.world).models[static_cast<std::size_t>(material)][mesh].push_back(in);
    }
    std::vector<PointLight> lights = nearestLights(scene, view->eye, time);
    g.stats.lights = static_cast<int>(lights.size());

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The meshes wind outwards by the right-hand rule; the left-handed view shows those faces clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    g.drawModels(g.world, *view, scene, lights);

    glUseProgram(g.text_program);
    g.setLighting(g.text_uniforms, *view, scene, lights);
    g.drawText(letters, g.text_uniforms);

    if (!g.held.empty()) {
        // A held axe reaches further than the player's body: up against a wall the world would cut it. Drawn
        // last, on a depth of its own.
        glClear(GL_DEPTH_BUFFER_BIT);
        View hand = *view;
        hand.projection = view->held_projection;
        g.drawModels(g.held, hand, scene, lights);
    }

    // Leave the state as a 2D pass expects it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

}  // namespace eh
