// Compiled by dts_command_test with the strict sample: each member the guide overlay, its hints,
// the slide toggle, the quality switch and the zoom-dependent sound give scripts, used with the
// type a bundle relies on. A declaration that goes stale or changes type fails to compile; each
// line marked @ts-expect-error is something the host keeps to itself.
const Orvo = host.Orvo;
const Engine = host.Engine;

// The overlay's manager: a plain object reached through its static accessor.
const manager: host.Orvo.GuideObjectManager | null = Orvo.GuideObjectManager.GetInstance();
if (manager) {
  manager.Show();
  manager.Hide();
  manager.ClearHints();
  manager.ShowCurrentGuideName("intro", "step 1", null);
  const hint: host.Engine.GameObject | null = manager.ShowHints("Canvas/Start|Trucks/Truck1", "Guide/HandHint");
  if (hint) console.log(hint.name);
  manager.ShowHints(null, null);
  // @ts-expect-error: the overlay is made and kept by the host
  manager.GetGuideCanvas();
}
// @ts-expect-error: the manager is a single object scripts do not construct
new Orvo.GuideObjectManager();

function driveOverlay(overlay: host.Orvo.GuideCanvas, camera: host.Engine.Camera | null): boolean {
  const start = Engine.GameObject.Find("Canvas/Start");
  const hint: host.Engine.GameObject | null = overlay.Show([start, null], "Guide/DialogHint");
  overlay.Hide();
  overlay.BlockRaycast(true);
  overlay.Clear();
  const root: host.Engine.Transform | null = overlay.root;
  // @ts-expect-error: root is read-only (rootTransform is the setting)
  overlay.root = null;
  overlay.rootTransform = root;
  const canvas: host.Engine.Canvas | null = overlay.canvas;
  if (canvas) canvas.planeDistance = 50;
  overlay.canvas = canvas;
  // The mask is an interface image, sprite and all.
  const mask: host.Engine.Image | null = overlay.Mask;
  if (mask) {
    mask.raycastTarget = false;
    const sprite: host.Engine.Sprite | null = mask.sprite;
    if (sprite) console.log(sprite.path);
  }
  overlay.Mask = mask;
  const material: host.Engine.Material | null = overlay.material;
  if (material) material.SetFloat("_Amount", 0.5);
  overlay.material = material;
  const template: string = overlay.highlightTemplate;
  overlay.highlightTemplate = template;
  overlay.currentGuidePurposeName = "intro";
  overlay.currentGuideStepName = overlay.currentFinishedGuideStepName + "!";
  overlay.currentFinishedGuideStepName = overlay.currentGuidePurposeName;
  const mark: host.Orvo.GuideMask | null = mask ? mask.gameObject.GetComponent("Orvo.GuideMask") : null;
  const inside: boolean = mark !== null && mark.IsRaycastLocationValid(new Engine.Vector2(1, 2), camera);
  return (hint !== null) !== inside && overlay.HitTestHighlights(Engine.Vector2.zero, camera);
}

// The dialog hint returned by ShowHints: set it up in the same frame.
function driveDialog(hint: host.Engine.GameObject): void {
  const dialog: host.Orvo.GuideHintDialogAnim | null = hint.GetComponent("Orvo.GuideHintDialogAnim");
  if (!dialog) return;
  dialog.SetUp("Trucks queue at the <color=#f00>forecourt</color>.", "null", "Mia");
  dialog.SetModel("Guide/Portrait");
  dialog.SetModel(null);
  dialog.SetClickAction(() => console.log("next"));
  dialog.SetClickAction(null);
  dialog.OnClickedFullScreen();
  dialog.Init();
  dialog.characterPerSec = dialog.characterPerSec * 2;
  dialog.minDisplayTime = 0.5;
  dialog.localizedKey = "guide.intro";
  const portrait: host.Engine.Image | null = dialog.Player2dImage;
  if (portrait) portrait.SetNativeSize();
  dialog.Player2dImage = portrait;
  const action: (() => void) | null = dialog.clickFullSceneAction;
  dialog.clickFullSceneAction = action;
  // @ts-expect-error: the text to type is set through SetUp
  dialog.textStr = "typed";
  // @ts-expect-error: the skip mode is a template setting
  dialog.skipAnimAndGoStraitToTypeText = true;
  const marker: host.Orvo.DialogHint | null = hint.GetComponent("Orvo.DialogHint");
  if (marker) console.log(marker.enabled);
}

// The hand hint: a path to point at and an action for a click on it.
function driveHand(hint: host.Engine.GameObject): void {
  const hand: host.Orvo.GuideHintUiTarget | null = hint.GetComponent("Orvo.GuideHintUiTarget");
  if (!hand) return;
  hand.targetPath = "Canvas/Start";
  hand.targetPath = null;
  const area: host.Engine.Image | null = hand.handImage;
  hand.handImage = area;
  hand.SetClickAction(() => console.log("start clicked"));
  const act: (() => void) | null = hand.clickAction;
  hand.clickAction = act;
  // @ts-expect-error: the delay is a template setting
  hand.putDelay = 0;
}

// The slide toggle: its parts, its state and its change event.
function driveToggle(toggle: host.Orvo.SliderButton): void {
  const onChange: host.Engine.Event | null = toggle.OnChange;
  const listener = () => console.log("toggled " + toggle.value);
  if (onChange) {
    onChange.AddListener(listener);
    onChange.RemoveListener(listener);
  }
  // @ts-expect-error: scripts add listeners to the event, they do not replace it
  toggle.OnChange = null;
  toggle.changeState(1);
  const data = new Engine.PointerEventData();
  toggle.OnPointerDown(data);
  toggle.OnPointerUp(data);
  toggle.OnPointerClick(data);
  toggle.OnDrag(data);
  const track: host.Engine.Image | null = toggle.BgImg;
  toggle.BgImg = track;
  toggle.handleImg = toggle.handleImg;
  const left: host.Engine.Sprite | null = toggle.BgHighlightedSprite;
  toggle.BgHighlightedSprite = left;
  toggle.handleHighlightedSprite = toggle.handleHighlightedSprite;
  toggle.BgPressedSprite = toggle.BgPressedSprite;
  toggle.handlePressedSprite = toggle.handlePressedSprite;
  const parent: host.Engine.RectTransform | null = toggle.handleParent;
  toggle.handleParent = parent;
  toggle.handle = toggle.handle;
  toggle.moveSpeed = 0.2;
  toggle.value = toggle.value + 0.5;
  toggle.lucency = !toggle.lucency;
  // @ts-expect-error: the resting side is the toggle's own state
  console.log(toggle.nowState);
}

// The interface pieces the hints are made of.
function driveWidgets(go: host.Engine.GameObject): void {
  const button: host.Engine.Button | null = go.GetComponent("Engine.Button");
  if (button) {
    button.interactable = !button.IsPressed();
    const click = () => console.log("clicked");
    if (button.onClick) button.onClick.AddListener(click);
  }
  const text: host.Engine.Text | null = go.GetComponent("Engine.Text");
  if (text) {
    text.text = "<b>Start</b>";
    text.supportRichText = true;
    text.color = new Engine.Color(1, 0, 0, text.color.a);
  }
  const raw: host.Engine.RawImage | null = go.GetComponent("Engine.RawImage");
  if (raw) raw.texture = raw.mainTexture;
  const image: host.Engine.Image | null = go.GetComponent("Engine.Image");
  if (image) {
    image.fillAmount = 0.5;
    image.SetNativeSize();
  }
  const canvas: host.Engine.Canvas | null = go.GetComponent("Engine.Canvas");
  if (canvas) canvas.worldCamera = Engine.Camera.main;
}

// The quality switch and the zoom-dependent sound.
const factor: number = Orvo.QualityUtil.resolutionScalingFixedDPIFactor;
Orvo.QualityUtil.resolutionScalingFixedDPIFactor = factor * 2;
Orvo.Audio3DSource.StopAudio = !Orvo.Audio3DSource.StopAudio;
function driveSound(sound: host.Orvo.Audio3DSource): number {
  const curve = new Engine.AnimationCurve();
  curve.keys = [new Engine.Keyframe(5, 100), new Engine.Keyframe(10, 50, 0, 0)];
  sound.高度关系图 = curve;
  sound.SetCurrVolume();
  // @ts-expect-error: a curve read from a property is a copy; change it whole
  sound.高度关系图.keys = [];
  return sound.高度关系图.Evaluate(7.5) + sound.高度关系图.length;
}

// The panels, their layout, the long-press button and the model view work from their scene
// settings alone: scripts find them as components but get none of their members.
function panels(go: host.Engine.GameObject): boolean {
  const panel: host.Engine.Component | null = go.GetComponent("UIController");
  const view: host.Engine.Component | null = go.GetComponent("ModelDisplayOnUi");
  const press: host.Engine.Component | null = go.GetComponent("LPressButton");
  // @ts-expect-error: the panel has no script binding
  if (panel) panel.Show();
  // @ts-expect-error: the model view is not script-visible
  if (view) view.Setup("Models/Truck", true);
  return panel !== null && view !== null && press !== null;
}
// @ts-expect-error: no class of that name for scripts
console.log(host.UIController);
// @ts-expect-error: no class of that name for scripts
console.log(Orvo.UIAdapter);

export { driveOverlay, driveDialog, driveHand, driveToggle, driveWidgets, driveSound, panels };
