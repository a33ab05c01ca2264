#!/bin/sh
# The layer check fails on each planted include that breaks a rule, and passes on one the rules allow.
# Usage: check_layers_test.sh SOURCE_DIR
src=$1
check=$src/scripts/check-layers
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
for d in platform game tools app flow interaction enemy scenery; do cp -R "$src/$d" "$tree/$d"; done
status=0
# file that gets the include : the included header : whether the check must pass
for case in \
  platform/core/scene.cpp:platform/ui/button.h:fail \
  platform/render/renderer.cpp:platform/ui/text_label.h:fail \
  platform/audio/audio.cpp:platform/render/model.h:fail \
  platform/ui/twin_stick.cpp:platform/physics/first_person_controller.h:fail \
  platform/store/store.cpp:game/game.h:fail \
  platform/nav/navigation.cpp:tools/bot/bot.h:fail \
  platform/engine/engine.cpp:platform/app/window.h:fail \
  enemy/ajataga.cpp:platform/render/model.h:fail \
  flow/pikso.cpp:platform/app/window.h:fail \
  game/game.cpp:tools/bot/bot.h:fail \
  tools/bot/bot.cpp:app/options.h:fail \
  platform/nav/navigation.cpp:platform/physics/collider.h:pass \
  platform/engine/engine.cpp:platform/render/model.h:pass \
  enemy/ajataga.cpp:platform/ui/button.h:pass \
  enemy/ajataga.cpp:flow/pikso.h:fail \
  scenery/clock.cpp:enemy/ajataga.h:fail \
  flow/congrats.cpp:interaction/hiding_places.h:fail \
  interaction/textmesh.cpp:scenery/clock.h:fail \
  enemy/ajataga.cpp:interaction/puutetundlikkus.h:pass \
  scenery/clock.cpp:enemy/liikumine.h:pass \
  flow/congrats.cpp:interaction/codes.h:pass \
  interaction/textmesh.cpp:flow/surnudstseen.h:pass \
  enemy/ajataga.cpp:enemy/seen_hiding.h:pass
do
  file=${case%%:*}; rest=${case#*:}; header=${rest%%:*}; want=${rest#*:}
  echo "#include \"$header\"" >>"$tree/$file"
  if "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  cp "$src/$file" "$tree/$file"
  if [ "$got" != "$want" ]; then
    echo "$file including $header: the check should $want, it did $got" >&2
    status=1
  fi
done
exit $status
