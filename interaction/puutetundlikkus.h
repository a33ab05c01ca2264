// The player's interaction controller and the run state it shares with the rest of the game.
#pragma once

#include <optional>
#include <string>

#include "interaction/codes.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/numeric_keyboard.h"
#include "platform/ui/text_label.h"

class puutetundlikkus : public eh::Behaviour {
  public:
    // Widgets and the player.
    eh::Ref<eh::Button> koikasjad;
    eh::Ref<eh::TextLabel> jutustavtext;
    eh::Ref<eh::Button> lahebpeitu;
    eh::Ref<eh::Button> asjadkatte;
    eh::Ref<eh::SceneObject> doktor;
    eh::Ref<eh::CapsuleCollider> pohimangijacollider;
    eh::Ref<eh::Rigidbody> pohimangijabody;
    eh::Ref<eh::SceneObject> pohikaamera;
    eh::Ref<eh::SceneObject> pohimangija;

    // Doors and lids: each leaf turns about the vertical line through its hinge.
    eh::Ref<eh::SceneObject> arstikapiuks;
    eh::Ref<eh::SceneObject> arstikappkeerleb;
    eh::Ref<eh::SceneObject> fridgeuks;
    eh::Ref<eh::SceneObject> fridgekeerleb;
    eh::Ref<eh::SceneObject> pogenemisuks;
    eh::Ref<eh::SceneObject> pogenemisukskeerleb;
    eh::Ref<eh::SceneObject> uks1;
    eh::Ref<eh::SceneObject> uks1keerleb;
    eh::Ref<eh::AudioSource> Uks1sound;
    eh::Ref<eh::SceneObject> uks2;
    eh::Ref<eh::SceneObject> uks2keerleb;
    eh::Ref<eh::AudioSource> uks2audio;
    eh::Ref<eh::SceneObject> uks3;
    eh::Ref<eh::SceneObject> uks3keerleb;
    eh::Ref<eh::AudioSource> uks3audio;
    eh::Ref<eh::SceneObject> uks4;
    eh::Ref<eh::SceneObject> uks4keerleb;
    eh::Ref<eh::AudioSource> uks4audio;
    eh::Ref<eh::SceneObject> uks5;
    eh::Ref<eh::SceneObject> uks5keerleb;
    eh::Ref<eh::AudioSource> uks5audio;
    eh::Ref<eh::AudioSource> uks5lahtissss;
    eh::Ref<eh::SceneObject> arstikapp2;
    eh::Ref<eh::SceneObject> arstikapp2keerleb;
    eh::Ref<eh::SceneObject> seifiuks;
    eh::Ref<eh::SceneObject> seifiukskeerleb;

    // Items and props.
    eh::Ref<eh::AudioSource> pulk1audio;
    eh::Ref<eh::AudioSource> pulkaudio;
    eh::Ref<eh::Rigidbody> pulk1body;
    eh::Ref<eh::Rigidbody> pulkbody;
    eh::Ref<eh::BoxCollider> takistab;
    eh::Ref<eh::SceneObject> axekatte;
    eh::Ref<eh::Rigidbody> axebody;
    eh::Ref<eh::MeshCollider> axecollider;
    eh::Ref<eh::SceneObject> votikatte;
    eh::Ref<eh::BoxCollider> voticollider;
    eh::Ref<eh::Rigidbody> votibody;
    eh::Ref<eh::SceneObject> voti;
    eh::Ref<eh::SceneObject> voti1;
    eh::Ref<eh::SceneObject> axe;
    eh::Ref<eh::SceneObject> salakood;
    eh::Ref<eh::SceneObject> kirka;

    // This day's state of the house.
    bool arstikappkinni = true;
    int fridgelahti = kFridgeStill;
    float arstikapplahti = kStill;

  private:
    // 1 once this visit's escape has been counted.
    int justset = 0;

  public:
    bool fridgekinni = true;
    bool peidabkastis = false;
    bool pogenemisukskeerlebs = false;
    bool mingiasikaes = false;
    bool seiflahti = false;
    float tahabseifiavada = kKeypadIdle;
    float misasikatte = kItemNone;
    int voti1spawnib = 0;
    bool axekaes = false;
    bool votikaes = false;
    float kuhupeitu = kOutsideCabinet;
    std::optional<std::string> parool;
    float arstikapp2lahti = kStill;
    bool voti1kaes = false;
    bool arstikapp2kinni = true;
    bool oigeparoolon = false;
    eh::NumericKeyboard* kayboard = nullptr;
    float misasi = kActNone;
    int salakoodspawnib = 0;
    int kirkaspawnib = 0;
    // The action button's caption, found at the first frame rather than set by the scene.
    eh::Ref<eh::TextLabel> asjadetekst;

    // The run state shared with the doctor, the menu and the ending; it outlives the scene.
    static inline float uks1lahti = kStill;
    static inline float uks2lahti = kStill;
    static inline float uks3lahti = kStill;
    static inline float uks4lahti = kStill;
    static inline float uks5lahti = kStill;
    static inline bool uks1kinni = false;
    static inline bool uks2kinni = false;
    static inline bool uks3kinni = false;
    static inline bool uks4kinni = false;
    static inline bool uks5kinni = false;
    static inline bool pogenenud = false;
    static inline float viskasinasjamaha = kDroppedNothing;
    // Door 5 has been unlocked with key voti1; carries over between the days of a run.
    static inline bool voti1ukslahti = false;
    static inline bool peidab = false;
    static inline float justpeitis = kNoHidingPlace;
    // The safe code, drawn once a run.
    static inline std::optional<std::string> oigeparool;
    // The sticks are still in place; carry over between the days of a run.
    static inline bool pulk1peal = false;
    static inline bool pulkpeal = false;
    static inline float mislauall = kNoHidingPlace;
    static inline float kasonkaes = kEndingOff;

    void onLoad() override;
    void onStart() override;
    void onFrame() override;
    void onTriggerStay(eh::Collider& other) override;
    void onTriggerExit(eh::Collider& other) override;

    void midagitahab();
    // The medicine cabinet's hide button: in, and out again.
    void tahabpeitu();
    // The take/drop button.
    void asjad();
    // The last step of the frame; also run for the controller while the player is hidden.
    void turnDoorsAndCabinets();

  private:
    friend void registerInteractionScripts(eh::Registry&);

    // Turns a leaf about its hinge by this frame's share of 50 degrees a second.
    void turnAboutHinge(eh::SceneObject& leaf, const eh::SceneObject& hinge, eh::Vec3 axis);
    void offerDrop(bool held, float code);

    // Carrying: one item at a time, held at its anchor under the camera.
    void takeOrDrop(eh::SceneObject& item, const eh::Ref<eh::SceneObject>& anchor, eh::Rigidbody& body,
                    eh::Collider& collider, bool& kaes, float dropCode);
    void take(eh::SceneObject& item, const eh::SceneObject& anchor, eh::Rigidbody& body,
              eh::Collider& collider, bool& kaes);
    void drop(eh::SceneObject& item, eh::Rigidbody& body, eh::Collider& collider, bool& kaes, float dropCode);
    void letGoThisSideOfWalls(eh::SceneObject& item, const eh::Collider& collider);
    eh::Sequence asikukkus();

    // The safe's keypad.
    void closeKeyboard();
    eh::Sequence seifavab();

    // Steps of the frame that belong to hiding and to the safe's keypad.
    void holdUnderTable(int table);
    void holdInBox();
    // Starts a kappkinnis in every frame while the door shuts behind a hiding player.
    void shutBehindPlayer();
    void holdInCabinet();
    void keypad();

    // Press branches and timed sequences that belong to hiding.
    void pressAtTable(int table);
    void pressAtBox();
    eh::Sequence justpeitiss();
    eh::Sequence kappkinnis();
    eh::Sequence kapistvalja();

    // Prompts.
    void offerAction(const char* caption, float target);
    void offerItem(float target);
    void withdrawAction();
    void withdrawItem();

    // The action button's branches.
    struct Door;
    static const Door kDoors[5];
    void toggleDoor(const Door& door);
    void doorAlarm();
    void escape();
    void knockStickDown(bool& peal, const eh::Ref<eh::AudioSource>& sound,
                        const eh::Ref<eh::Rigidbody>& body);

    eh::Sequence uks1lahtis();
    eh::Sequence uks2lahtis();
    eh::Sequence uks3lahtis();
    eh::Sequence uks4lahtis();
    eh::Sequence uks5lahtis();
    eh::Sequence doorSettles(float& lahti, bool* kinni, float seconds);
    eh::Sequence kapplahtis();
    eh::Sequence arstikapp2lahtis();
    eh::Sequence fridgekeerlebs();
    eh::Sequence loppmang();
};

// The two senses a leaf turns in.
inline constexpr eh::Vec3 kSenseU{0.0f, 1.0f, 0.0f};
inline constexpr eh::Vec3 kSenseD{0.0f, -1.0f, 0.0f};
