#pragma once
// The free-driving scene: one of the three vehicles out at a time, chosen by
// `vehicle` of the game state, painted by `texture`; a drum or a bucket
// that comes back at another spawn point each time the player empties it;
// the vehicle-switch wheel with its message; pause, resume, restart and the
// way back to the main menu.
//
// The machinery signals through the game state's flags (a drum emptied, a
// bucket loaded and dropped, the container held); the manager polls them
// every frame and clears the ones it consumes when the respawn runs.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"

namespace dc {

class ChangeControls;
class Rigidbody;

class FreeModeManager : public Component {
 public:
  // Vehicle codes of the game state.
  static constexpr int kTruck1 = 0, kTruck2 = 1, kHeli = 2;
  // The helicopter's rigid body is on this child of its root.
  static constexpr std::size_t kHeliBodyChild = 3;
  // Drums come back at the first two spawn points, buckets at the first nine.
  static constexpr int kDrumSpawns = 2, kBucketSpawns = 9;

  static constexpr const char* kTruck1Message =
      "Well done! Now use garbage truck to continue doing the cleaning service in the city.";
  static constexpr const char* kTruck2Message =
      "Perfect! Now use sweeper truck to continue doing the cleaning service in the city.";
  static constexpr const char* kHeliMessage =
      "Bravo! Now use helicopter to continue doing the cleaning service in the city.";

  bool first = true;
  Ref<GameObject> adDialog;
  Ref<Text> adText;
  Ref<GameObject> pausePanel;
  Ref<GameObject> selectionWheel;  // kept for the scene; unused
  std::vector<std::string> truck1Textures;
  std::vector<std::string> truck2FTextures;
  std::vector<std::string> truck2BTextures;
  Ref<ChangeControls> changeControls;
  Ref<GameObject> HeliGarbageGodown;
  Ref<GameObject> mainCamera;
  Ref<GameObject> vehicleWheel;  // found by tag at start
  Ref<GameObject> heli, heliCanvas;
  Ref<GameObject> truckGarbage, truckGarbageCamera, truckGarbageCanvas;
  Ref<GameObject> truckCleaning, truckCleaningCamera, truckCleaningCanvas;
  Ref<GameObject> drum, drumDump;
  Ref<GameObject> tempDrum;  // kept for the scene; unused
  Ref<GameObject> D1, D2;    // the drum full (armed) and emptied
  bool drumPicked = false;
  Ref<GameObject> bucket, bucketDump;
  Ref<GameObject> tempBucket;
  float bucketY = 0;  // kept for the scene; unused
  Ref<GameObject> container;
  std::vector<Ref<GameObject>> spawnPoints;  // their positions
  int spawnIndex = 0;
  int previousIndex = 0;
  bool vehicleSelected = false;
  Ref<AudioSource> buttonClick;
  // Drums and buckets emptied since the scene started (one per respawn).
  int jobsDone = 0;

  void start() override;
  void update() override;

  void activateGarbageTruck();
  void activateCleaningTruck();
  void activateHeli();
  void Pause();
  void Resume();
  void Restart();
  void LoadMainMenu();
  void PressOk();
  void fadein();
  void fadeout();
  void ChangeTruck1Texture();
  void ChangeTruck2Texture();

  Coroutine SpawnDrum();
  Coroutine SpawnBucket();

 private:
  struct Activation {
    bool truck1, truck2, heli;
    int vehicle;
    const char* message;
  };
  void activate(const Activation& a);
  void showMessage(const char* text);
  // A spawn point other than `previousIndex`, below `count`; it becomes
  // both `spawnIndex` and `previousIndex`.
  int nextSpawn(int count);
  void moveTo(const Ref<GameObject>& what, int index, bool toGround);
  Rigidbody* vehicleBody() const;
  GameObject* vehicleCanvas() const;
  void click();
};

}  // namespace dc
